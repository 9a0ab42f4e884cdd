#include "console/output/printer.h"

#include <gtest/gtest.h>

#include "tests/page_text.h"
#include "tests/test_text.h"

#include <bit>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "console/base/errors.h"
#include "console/output/print_template.h"

namespace {

struct Item {
  const char* text;  // nullptr for a number item
  Real number;
};

Item TextItem(const char* text) { return Item{text, 0.0f}; }
Item NumberItem(Real value) { return Item{nullptr, value}; }

std::string DescribeItems(const std::vector<Item>& items) {
  std::string description;
  for (const Item& item : items)
    description += item.text != nullptr ? "\"" + std::string(item.text) + "\" " : Bits(item.number) + " ";
  return description;
}

// A writer with standard output redirected: the test reads the bytes.
struct RedirectedConsole {
  TextPage page;
  ScreenState screen;
  StringOutput output;
  ConsoleWriter writer{page, screen, output, /*outputRedirected=*/true};
  Printer printer{writer};

  void Print(const std::vector<Item>& items) {
    for (std::size_t i = 0; i < items.size(); ++i) {
      const ItemEnd end = i + 1 == items.size() ? ItemEnd::EndLine : ItemEnd::Continue;
      if (items[i].text != nullptr)
        printer.PrintString(items[i].text, end);
      else
        printer.PrintNumber(items[i].number, end);
    }
  }
};

// The same on the text page, for what the rows show.
struct ScreenConsole {
  TextPage page;
  ScreenState screen;
  StringOutput output;
  ConsoleWriter writer{page, screen, output, /*outputRedirected=*/false};
  Printer printer{writer};

  std::string Row(int row) const { return PageRowText(page, row); }
};

// The fields and literal runs of a template, in order: literal text in
// quotes, numeric fields as #I.F (with ^ for the exponent flag), text
// fields as \w.
std::string DescribeTemplate(const char* text) {
  const std::size_t length = std::strlen(text);
  std::string description;
  std::size_t at = 0;
  while (at < length) {
    const TemplateStep step = ScanTemplate(text, length, at);
    if (step.fieldBegin > at) description += "'" + std::string(text + at, step.fieldBegin - at) + "'";
    if (!step.hasField) break;
    if (step.field.kind == TemplateFieldKind::Text) {
      description += "\\" + std::to_string(step.field.textWidth);
    } else {
      description += "#" + std::to_string(step.field.numeric.intPlaces) + "." +
                     std::to_string(step.field.numeric.fracPlaces) + (step.field.numeric.exponentForm ? "^" : "");
    }
    at = step.fieldEnd;
  }
  return description;
}

}  // namespace

TEST(TemplateScanning, ProgramTemplatesAndMarksAroundThem) {
  struct Case {
    const char* text;
    const char* fields;
  };
  const Case cases[] = {
      {"######.##      #######.###       #####.######    ######.######",
       "#6.3'      '#7.4'       '#5.7'    '#6.7"},
      {" ### ........ \\                  \\", "' '#3.0' ........ '\\20"},
      {"\\                   \\ at ###.## (deg. f)", "\\21' at '#3.3' (deg. f)'"},
      {"Pressure (psig)....... ######.#######", "'Pressure (psig)....... '#6.8"},
      {"Pressure (pascal).....     ##.###^^^^", "'Pressure (pascal).....     '#2.4^"},
      {"Volume (liters)....... ######.#######", "'Volume (liters)....... '#6.8"},
      {"Mass (grams).......... ######.#######", "'Mass (grams).......... '#6.8"},
      {"a.##b", "'a'#0.3'b'"},           // ".#" starts a field with no integer places
      {"1.5 #.#.#", "'1.5 '#1.2#0.2"},  // at most one point per field
      {"###.", "#3.1"},
      {"##^^^x", "#2.0'^^^x'"},          // three carets are literal
      {"##^^^^^", "#2.0'^^^^^'"},        // five too
      {"\\\\", "\\2"},
      {"a\\  \\b", "'a'\\4'b'"},
      {"a\\ b", "'a\\ b'"},              // a '\' not closed by blanks and '\' is literal
      {"no field", "'no field'"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(DescribeTemplate(c.text), c.fields) << "template \"" << c.text << "\"";
}

TEST(PrintedLines, WholeLinesAsRedirectedOutputReceivesThem) {
  struct Case {
    const char* templateText;  // nullptr for a plain line
    std::vector<Item> items;
    const char* bytes;
  };
  const Case cases[] = {
      {"######.##      #######.###       #####.######    ######.######",
       {NumberItem(70.0f), NumberItem(1234.5678f), NumberItem(10.5f), NumberItem(-0.25f)},
       "····70.00·········1234.568··········10.500000········-0.250000\r\n"},
      {" ### ........ \\                  \\", {NumberItem(1.0f), TextItem("Helium")},
       "···1·........·Helium··············\r\n"},
      {"\\                   \\ at ###.## (deg. f)", {TextItem("Carbon Dioxide"), NumberItem(70.0f)},
       "Carbon·Dioxide········at··70.00·(deg.·f)\r\n"},
      // An overflowing temperature shifts the rest of the line.
      {"\\                   \\ at ###.## (deg. f)", {TextItem("Air"), NumberItem(-459.67f)},
       "Air···················at·%-459.67·(deg.·f)\r\n"},
      {"Pressure (pascal).....     ##.###^^^^", {NumberItem(101325.0f)},
       "Pressure·(pascal).....······1.013E+05\r\n"},
      // More items than fields: the template again from its start, same row.
      {"Pressure (psig)....... ######.#######", {NumberItem(1.0f), NumberItem(2.0f)},
       "Pressure·(psig).......······1.0000000Pressure·(psig).......······2.0000000\r\n"},
      // The line ends after the literal text up to the next field.
      {"\\                   \\ at ###.## (deg. f)", {TextItem("Air")}, "Air···················at·\r\n"},
      {nullptr, {TextItem("")}, "\r\n"},
      {nullptr, {TextItem("Difference by Newton method ="), NumberItem(0.001234567f)},
       "Difference·by·Newton·method·=·1.234567E-03·\r\n"},
      {nullptr, {NumberItem(-3.25f), NumberItem(0.5f)}, "-3.25··.5·\r\n"},
  };
  for (const Case& c : cases) {
    RedirectedConsole console;
    if (c.templateText != nullptr) console.printer.BeginTemplateLine(c.templateText);
    console.Print(c.items);
    EXPECT_EQ(console.output.text, Blanks(c.bytes))
        << "template \"" << (c.templateText != nullptr ? c.templateText : "(plain)") << "\" items "
        << DescribeItems(c.items);
    if (c.templateText == nullptr) continue;
    // Parsed once and used for three lines: the same bytes each time.
    RedirectedConsole reused;
    const PreparedTemplate prepared(c.templateText);
    for (int line = 0; line < 3; ++line) {
      reused.printer.BeginTemplateLine(prepared);
      reused.Print(c.items);
    }
    EXPECT_EQ(reused.output.text, Blanks(c.bytes) + Blanks(c.bytes) + Blanks(c.bytes))
        << "prepared template \"" << c.templateText << "\" items " << DescribeItems(c.items);
  }
}

TEST(PrintedLines, PreparedTemplateOnThePageAsGivenAsText) {
  // Items past the row's end wrap, and the piece written at once holds the
  // line end: the rows and cursor must be those of the text template.
  const char* templateText = "\\          \\ #####.##### ";
  const std::vector<Item> items = {TextItem("abcdefghijkl"), NumberItem(-12.5f), TextItem("xy"),
                                   NumberItem(3.0e9f)};
  ScreenConsole fromText, fromPrepared;
  const PreparedTemplate prepared(templateText);
  for (int line = 0; line < 5; ++line) {
    fromText.printer.PrintString(std::string(static_cast<std::size_t>(line) * 15, 'x').c_str(), ItemEnd::Continue);
    fromPrepared.printer.PrintString(std::string(static_cast<std::size_t>(line) * 15, 'x').c_str(),
                                     ItemEnd::Continue);
    fromText.printer.BeginTemplateLine(templateText);
    fromPrepared.printer.BeginTemplateLine(prepared);
    for (std::size_t i = 0; i < items.size(); ++i) {
      const ItemEnd end = i + 1 == items.size() ? ItemEnd::EndLine : ItemEnd::Continue;
      for (ScreenConsole* console : {&fromText, &fromPrepared}) {
        if (items[i].text != nullptr)
          console->printer.PrintString(items[i].text, end);
        else
          console->printer.PrintNumber(items[i].number, end);
      }
    }
  }
  for (int row = 1; row <= 25; ++row) EXPECT_EQ(fromPrepared.Row(row), fromText.Row(row)) << "row " << row;
  EXPECT_EQ(fromPrepared.page.cursorRow, fromText.page.cursorRow);
  EXPECT_EQ(fromPrepared.page.cursorColumn, fromText.page.cursorColumn);
  EXPECT_NE(fromText.Row(2), "");
}

TEST(PrintedLines, NumbersTogetherAsOneByOne) {
  // PrintNumbers gathers a line's items before they reach the writer: the
  // bytes, the page, the cursor and any error must be those of printing
  // them one at a time.
  // Two fields of 200 and 53 places: the template is cut at 255 characters.
  const std::string wideTemplate = "x" + std::string(200, '#') + "y" + std::string(200, '#');
  struct Case {
    const char* templateText;  // nullptr for a plain line
    std::vector<Real> values;
    int error;  // 0 for none
    std::vector<Real> before = {};  // printed one by one first, in the same line
  };
  const Case cases[] = {
      {"######.##      #######.###       #####.######    ######.######", {70.0f, 1234.5678f, 10.5f, -0.25f}, 0},
      // the row written in place: too wide, an exponent form, zeros, a sign
      {"######.##      #######.###       #####.######    ######.######", {-1234567.0f, 1e20f, -0.0f, -1e-9f}, 0},
      {"[##.##]", {-0.004f}, 0},
      {"Pressure (psig)....... ######.#######", {1.0f, 2.0f, 3.0f}, 0},  // the template again, twice
      {wideTemplate.c_str(), {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}, 0},  // past the piece's room
      {"###.# \\  \\", {1.5f, 2.5f}, kErrorTypeMismatch},               // a text field second
      {"no field", {1.0f, 2.0f}, kErrorIllegalFunctionCall},
      {nullptr, {-3.25f, 0.5f, 1e20f, 123456.7f}, 0},
      // a line begun: the numbers go on from the field after the one printed
      {"[#.#|#.#]", {2.0f, 3.0f}, 0, {1.0f}},
  };
  for (const Case& c : cases) {
    const std::string label = c.templateText != nullptr ? c.templateText : "(plain)";
    RedirectedConsole together, single;
    ScreenConsole togetherPage, singlePage;
    int errors[4] = {};
    int at = 0;
    for (Printer* printer : {&together.printer, &single.printer, &togetherPage.printer, &singlePage.printer}) {
      const bool asOne = printer == &together.printer || printer == &togetherPage.printer;
      try {
        printer->PrintString("lead", ItemEnd::Continue);
        if (c.templateText != nullptr) printer->BeginTemplateLine(c.templateText);
        for (const Real value : c.before) printer->PrintNumber(value, ItemEnd::Continue);
        if (asOne) {
          printer->PrintNumbers(c.values.data(), c.values.size());
        } else {
          for (std::size_t i = 0; i < c.values.size(); ++i)
            printer->PrintNumber(c.values[i], i + 1 == c.values.size() ? ItemEnd::EndLine : ItemEnd::Continue);
        }
        printer->PrintNumber(9.0f, ItemEnd::EndLine);  // and the next line as before
      } catch (const RaisedError& ending) {
        errors[at] = ending.errorNumber;
      }
      ++at;
    }
    EXPECT_EQ(errors[0], c.error) << label;
    EXPECT_EQ(errors[1], c.error) << label;
    EXPECT_EQ(errors[2], c.error) << label;
    EXPECT_EQ(errors[3], c.error) << label;
    EXPECT_EQ(together.output.text, single.output.text) << label;
    for (int row = 1; row <= 25; ++row) EXPECT_EQ(togetherPage.Row(row), singlePage.Row(row)) << label << " row " << row;
    EXPECT_EQ(togetherPage.page.cursorRow, singlePage.page.cursorRow) << label;
    EXPECT_EQ(togetherPage.page.cursorColumn, singlePage.page.cursorColumn) << label;
  }
}

TEST(PrintedLines, ARowWrittenInPlaceEndsItsLine) {
  RedirectedConsole console;
  const std::string before(70, 'x'), after(20, 'y');
  console.printer.PrintString(before.c_str(), ItemEnd::Continue);
  const PreparedTemplate row("[###.#|##.##]");
  console.printer.BeginTemplateLine(row);
  const Real values[] = {-12.25f, 99.999f};
  console.printer.PrintNumbers(values, 2);
  // At the start of a line again: 20 chars fit.
  console.printer.PrintString(after.c_str(), ItemEnd::EndLine);
  EXPECT_EQ(console.output.text, before + "[-12.3|%100.00]\r\n" + after + "\r\n");
}

TEST(PrintedLines, TemplateModeEndsWithTheLine) {
  RedirectedConsole console;
  console.printer.BeginTemplateLine(" ### ........ \\                  \\");
  console.Print({NumberItem(2.0f), TextItem("Argon")});
  console.Print({NumberItem(2.0f)});  // plain again: the free format
  EXPECT_EQ(console.output.text, Blanks("···2·........·Argon···············\r\n·2·\r\n"));
}

TEST(PlainItemFitCheck, ItemMovesToNextRowWhenItWouldPassTheLineWidth) {
  struct Case {
    int textLength;  // a text item with Continue before the number 0.001234567
    const char* bytes;
  };
  // The number's text " 1.234567E-03 " is 14 characters; 66 + 14 = 80 fits.
  const Case cases[] = {
      {66, "<66>·1.234567E-03·\r\n"},
      {67, "<67>\r\n·1.234567E-03·\r\n"},
      {80, "<80>\r\n·1.234567E-03·\r\n"},  // a full row: c = W
      {0, "·1.234567E-03·\r\n"},
  };
  for (const Case& c : cases) {
    RedirectedConsole console;
    const std::string text(c.textLength, 'x');
    console.printer.PrintString(text.c_str(), ItemEnd::Continue);
    console.printer.PrintNumber(0.001234567f, ItemEnd::EndLine);
    std::string want = Blanks(c.bytes);
    const std::string marker = "<" + std::to_string(c.textLength) + ">";
    if (const std::size_t at = want.find(marker); at != std::string::npos) want.replace(at, marker.size(), text);
    EXPECT_EQ(console.output.text, want) << "after a text of " << c.textLength << " characters";
  }
}

TEST(PlainItemFitCheck, RowsOnThePage) {
  {
    ScreenConsole console;
    console.printer.PrintString(std::string(66, 'x').c_str(), ItemEnd::Continue);
    console.printer.PrintNumber(0.001234567f, ItemEnd::EndLine);
    EXPECT_EQ(console.Row(1), std::string(66, 'x') + " 1.234567E-03");
    EXPECT_EQ(console.page.cursorRow, 2);  // exactly 80 characters: no empty row
    EXPECT_EQ(console.page.cursorColumn, 1);
  }
  {
    ScreenConsole console;
    console.printer.PrintString(std::string(67, 'x').c_str(), ItemEnd::Continue);
    console.printer.PrintNumber(0.001234567f, ItemEnd::EndLine);
    EXPECT_EQ(console.Row(1), std::string(67, 'x'));
    EXPECT_EQ(console.Row(2), " 1.234567E-03");
    EXPECT_EQ(console.page.cursorRow, 3);
  }
  {
    // Longer than a row at column 0: starts there and wraps.
    ScreenConsole console;
    console.printer.PrintString(std::string(85, 'y').c_str(), ItemEnd::EndLine);
    EXPECT_EQ(console.Row(1), std::string(80, 'y'));
    EXPECT_EQ(console.Row(2), std::string(5, 'y'));
  }
}

TEST(PlainItemFitCheck, TemplateItemsGetNoFitCheck) {
  ScreenConsole console;
  console.printer.PrintString(std::string(70, 'x').c_str(), ItemEnd::Continue);
  console.printer.BeginTemplateLine("\\          \\");
  console.printer.PrintString("abcdefghijkl", ItemEnd::EndLine);
  EXPECT_EQ(console.Row(1), std::string(70, 'x') + "abcdefghij");
  EXPECT_EQ(console.Row(2), "kl");
}

TEST(TemplateItemErrors, WrongKindAndNoField) {
  struct Case {
    const char* templateText;
    Item item;
    int error;
    const char* writtenBefore;  // what reached the output before the error
  };
  const Case cases[] = {
      {"Mass (grams).......... ######.#######", TextItem("Air"), kErrorTypeMismatch, "Mass (grams).......... "},
      {" ### ........ \\                  \\", TextItem("Helium"), kErrorTypeMismatch, " "},
      {"\\                   \\ at ###.## (deg. f)", NumberItem(70.0f), kErrorTypeMismatch, ""},
      {"no field here", TextItem("Air"), kErrorIllegalFunctionCall, ""},
      {"", NumberItem(1.0f), kErrorIllegalFunctionCall, ""},
  };
  for (const Case& c : cases) {
    for (const bool prepared : {false, true}) {
      RedirectedConsole console;
      const PreparedTemplate parsed(c.templateText);
      if (prepared)
        console.printer.BeginTemplateLine(parsed);
      else
        console.printer.BeginTemplateLine(c.templateText);
      try {
        console.Print({c.item});
        ADD_FAILURE() << "no error for template \"" << c.templateText << "\"";
      } catch (const RaisedError& ending) {
        EXPECT_EQ(ending.errorNumber, c.error) << "template \"" << c.templateText << "\"";
      }
      EXPECT_EQ(console.output.text, c.writtenBefore) << "template \"" << c.templateText << "\"";
      // Template mode ended with the error.
      console.output.text.clear();
      console.Print({NumberItem(2.0f)});
      EXPECT_EQ(console.output.text, Blanks("·2·\r\n")) << "template \"" << c.templateText << "\"";
    }
  }
}
