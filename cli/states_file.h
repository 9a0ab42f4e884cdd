#pragma once
// A file of states: CSV (RFC 4180) whose header names its columns among
// gas, temperature, volume, pressure and mass, one state a record.
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// The columns a record may give, in this order.
enum class StateColumn { Gas, Temperature, Volume, Pressure, Mass };
inline constexpr int kStateColumns = 5;

// One record: the field of each column the header named (the text between
// the commas, unquoted), `given[c]` false for a column the header lacks.
// An empty field is given as empty.
struct StateRecord {
  std::size_t line = 0;  // the record's first line in the file, from 1
  bool given[kStateColumns] = {};
  std::string fields[kStateColumns];
};

// Reads records from a file descriptor, one at a time, through a buffer
// of its own. The header is read by the first Next. Lines end in LF or
// CR LF; a quoted field may hold commas, quotes (doubled) and line ends;
// lines that hold nothing are passed over; the last line needs no line end.
class StatesFile {
 public:
  enum class Status { Record, End, Malformed, ReadFailed };
  explicit StatesFile(int fd);
  // Record: `record` holds the next record. End: no more. Malformed: the
  // file breaks its form (an unknown or repeated column, a header without
  // any, a record with another number of fields than the header, a quote
  // that does not close); `Problem()` says why, naming the line
  // ("line 3: 4 fields where the header has 5"). ReadFailed: read(2)
  // failed; `ErrnoValue()` holds its errno. Reads retry on EINTR.
  Status Next(StateRecord& record);
  const std::string& Problem() const { return problem_; }
  int ErrnoValue() const { return errno_; }

 private:
  // What ends a field: a comma, a line feed, or the end of the input.
  enum class FieldEnd { Comma, Line, Input };
  struct LineRead {
    std::size_t fields = 0;
    bool holdsNothing = false;  // one unquoted field of blanks at most
    FieldEnd end = FieldEnd::Line;
  };

  bool Fill();
  int Peek();
  // Each returns false when the status became final (Malformed or
  // ReadFailed) on the way.
  template <typename FieldOf>
  bool ReadLine(FieldOf fieldOf, LineRead& read);
  bool ReadUnquoted(std::string& field, FieldEnd& end);
  bool ReadQuoted(std::string& field, FieldEnd& end);
  bool ReadHeader();
  bool TakeColumn(std::size_t line, std::size_t index, std::string_view field);
  void Malformed(std::size_t line, std::string_view what);

  int fd_;
  std::unique_ptr<char[]> buffer_;
  std::size_t position_ = 0;
  std::size_t filled_ = 0;
  bool inputEnded_ = false;
  std::size_t line_ = 1;  // the line of the next byte
  bool headerRead_ = false;
  // Record while records may follow; any other status is final.
  Status status_ = Status::Record;
  std::size_t columnCount_ = 0;
  StateColumn columnOf_[kStateColumns] = {};
  std::vector<std::string> headerFields_;
  std::string surplusField_;  // a field past the header's count, only counted
  std::string problem_;
  int errno_ = 0;
};
