#pragma once
// Shows the text page somewhere. The terminal presenter copies it to a
// terminal; with no screen there is none and the page is only kept.
class Presenter {
 public:
  virtual ~Presenter() = default;
  // Brings the terminal up to date with the page (changed cells, cursor,
  // bells); called before every key read.
  virtual void Present() = 0;
  // Called often during output; presents at most every 1/30 s.
  virtual void Tick() = 0;
  // The last present of the run, then the terminal's own attributes and
  // cursor back. Called once, at the ending.
  virtual void Close() {}
};
