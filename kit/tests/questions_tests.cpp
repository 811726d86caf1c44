// The shared questions: base names, numbers within limits, coloured spans, the
// directive heading and the one-code key reader.
#include "kit_fixture.h"
#include "testing/file_helpers.h"

namespace {

class Questions : public KitFixture {
 protected:
  kit::Kit a{kit::kLPTexts};     // variant A
  kit::Kit b{kit::kSuiteTexts};  // variant B
  // A question on row 10: "N= " in the prompt colours.
  std::function<void()> AskOnRow10(kit::Kit& k) {
    // NextStatusLine moves StatusRow from 9 to 10. The text " N= " takes four cells, so the answer
    // starts in column 5. The kit is captured by reference and must outlive the question.
    return [&k] {
      k.ctx.StatusRow = 9;
      k.SetColors(kit::colour::kPrompt);
      k.NextStatusLine();
      k.Put(" N= ");
    };
  }
};

TEST_F(Questions, SpansAndAlternatingPiecesTakeTheirColours) {
  a.ctx.StatusRow = 2;
  a.SetColors(kit::colour::kPrompt);
  a.NextStatusLine();
  a.Say({{"ab", kit::colour::kWhite}, {"c", kit::colour::kYellow}, {"d", kit::colour::kLightMagenta}});
  // The two colours take turns, starting with the first: e is white, f yellow, g white again.
  a.Alternate({"e", "f", "g"}, kit::colour::kWhite, kit::colour::kYellow);
  EXPECT_EQ(Trim(Row(3)), "abcdefg");
  // RowAttrs gives two hex digits a cell, foreground first: "f1" is colour 15 on background 1.
  EXPECT_EQ(crt::RowAttrs(3, 1, 7), "f1f1e1d1f1e1f1");
  a.SayLn({{"h", kit::colour::kWhite}});
  // SayLn ends the line, so the cursor stands at the start of the row after row 3.
  EXPECT_EQ(crt::WhereY(), 4);
  EXPECT_EQ(crt::WhereX(), 1);
}

TEST_F(Questions, DirectiveHeadingUnderTheBanner) {
  a.DirectiveHeading(" Исполняется директива 7 - проба.");
  EXPECT_EQ(Trim(Row(4)), " Исполняется директива 7 - проба.");
  EXPECT_EQ(crt::RowAttrs(4, 1, 2), "4242");
  EXPECT_EQ(crt::RowAttrs(4, 79, 79), "42");  // the whole status line painted
  EXPECT_NE(Trim(Row(1)), "");                // the banner
}

TEST_F(Questions, IntegerWithinLimits) {
  const struct {
    const char* name;
    const char* keys;
    bool variantA;
    bool answered;
    // Compared only when the question is answered; the Esc cases carry 0 as a filler.
    int16_t value;
  } cases[] = {
      {"in range at once", "7{Enter}", true, true, 7},
      {"malformed, then retyped", "7x{Enter}{Sp}5{Enter}", true, true, 5},
      {"outside the limits, then retyped", "12{Enter}{Sp}10{Enter}", true, true, 10},
      {"below the limits, variant B", "0{Enter}{Sp}3{Enter}", false, true, 3},
      {"Esc at the question", "{Esc}", true, false, 0},
      {"Esc in the correction prompt", "99{Enter}{Esc}", false, false, 0},
  };
  for (const auto& c : cases) {
    // Rows are compared whole below, so nothing from the case before may stay on the screen.
    crt::Reset();
    keys.Keys(c.keys);
    kit::Kit& k = c.variantA ? a : b;
    int16_t v = 0;
    // Both limits belong to the range: 10 is accepted with hi = 10, while 12 and 0 are refused.
    // The rows cleared after a refusal are 19 to 24, six from row 19.
    const bool answered = k.AskInteger(v, {.ask = AskOnRow10(k), .lo = 1, .hi = 10, .clearRow = 19, .clearCount = 6});
    EXPECT_EQ(answered, c.answered) << c.name;
    // The return value and the dialogue state must agree, because callers may look at either one.
    EXPECT_EQ(k.ctx.DialogState, c.answered ? kit::kGoOn : kit::kAbandon) << c.name;
    if (c.answered) {
      EXPECT_EQ(v, c.value) << c.name;
    }
    EXPECT_TRUE(keys.Done()) << c.name;
    if (c.answered) {
      // An exact match also shows that a refused entry such as "7x" is wiped before the question
      // is put again.
      EXPECT_EQ(Trim(Row(10)), " N= " + std::to_string(c.value)) << c.name;
      EXPECT_EQ(Trim(Row(22)), "") << c.name;  // the error rows cleared
    }
  }
}

// Here 4 lies within 1..10 but is even, so the check refuses it and the program's own message is
// shown instead of the shared one. The space answers the retry prompt, and 5 passes both tests.
TEST_F(Questions, OutOfRangeMessageAndCheckOfTheProgramsOwn) {
  int16_t v = 0;
  int messages = 0;
  keys.Keys("4{Enter}").Check([] { EXPECT_EQ(Trim(crt::RowText(22)), " Только нечетные!"); }).Keys("{Sp}5{Enter}");
  const bool answered = a.AskInteger(v, {.ask = AskOnRow10(a),
                                         .lo = 1,
                                         .hi = 10,
                                         .check = [](long n) { return n % 2 == 1; },
                                         .outside =
                                             [&] {
                                               ++messages;
                                               // The handler does the whole refusal itself: it sets
                                               // the retry state, prints on row 22 (StatusRow 21
                                               // plus one) and runs the prompt that waits for the
                                               // space.
                                               a.ctx.DialogState = kit::kRetry;
                                               a.ctx.StatusRow = 21;
                                               a.SetColors(kit::colour::kError);
                                               a.NextStatusLine();
                                               a.Put(" Только нечетные!");
                                               a.RetryPrompt();
                                             },
                                         .clearRow = 22,
                                         .clearCount = 3});
  EXPECT_TRUE(answered);
  EXPECT_EQ(v, 5);
  // Only the 4 is reported; a second call would mean that the accepted 5 was refused too.
  EXPECT_EQ(messages, 1);
  EXPECT_TRUE(keys.Done());
}

TEST_F(Questions, ColourAfterTheAnswerAndRowsLeftToTheRefusal) {
  // A refusal that keeps its message on the screen; a malformed number still has
  // its rows cleared.
  keys.Keys("0{Enter}")
      .Check([] { EXPECT_EQ(Trim(crt::RowText(19)), " Вне пределов"); })
      .Keys("x{Enter}{Sp}")
      .Check([] { EXPECT_EQ(Trim(crt::RowText(19)), ""); })
      .Keys("5{Enter}");
  int16_t v = 0;
  const bool answered = b.AskInteger(v, {.ask = AskOnRow10(b),
                                         .lo = 1,
                                         .hi = 10,
                                         .outside =
                                             [&] {
                                               // No retry prompt is run here, so the next key
                                               // already belongs to the new answer. That is why the
                                               // script types "x" straight after the 0, and needs a
                                               // space only after the malformed entry.
                                               b.ctx.DialogState = kit::kRetry;
                                               b.ctx.StatusRow = 18;
                                               b.SetColors(kit::colour::kError);
                                               b.NextStatusLine();
                                               b.Put(" Вне пределов");
                                             },
                                         .clearRow = 19,
                                         .clearCount = 5,
                                         .afterFg = kit::colour::kWhite,
                                         .clearAfterOutside = false});
  EXPECT_TRUE(answered);
  EXPECT_EQ(v, 5);
  EXPECT_TRUE(keys.Done());
  EXPECT_EQ(crt::RowAttrs(10, 5, 5), "d1");  // typed in the key-name colour
  b.Put("z");                                // what follows, in the colour after the answer
  // Column 6 comes after the four cells of " N= " and the one-digit answer.
  EXPECT_EQ(crt::RowAttrs(10, 6, 6), "f1");
}

TEST_F(Questions, RealWithinLimits) {
  // The -1 fails the lower limit. The check narrows the range further: zero lies within the limits
  // but is not above zero.
  keys.Keys("-1{Enter}{Sp}2.5{Enter}");
  double x = 0;
  EXPECT_TRUE(a.AskReal(x, {.ask = AskOnRow10(a), .lo = 0, .hi = 1e30, .check = [](double d) { return d > 0; }}));
  EXPECT_DOUBLE_EQ(x, 2.5);
  EXPECT_TRUE(keys.Done());
}

TEST_F(Questions, BaseNameForANewAndAnExistingFile) {
  // The second block needs this file to exist; the first one uses a name that is not on the disk.
  WriteFile("task.isx", "1\r\n");
  {
    // A new file: the name is taken at once.
    keys.Keys("plan{Enter}");
    std::string name;
    EXPECT_TRUE(a.AskBaseName({.lines = {"   Укажите базовое имя <*>", ""}}, name));
    EXPECT_EQ(name, "plan.isx");
    EXPECT_EQ(Trim(Row(6)), "   Укажите базовое имя <*>");
    EXPECT_EQ(Trim(Row(7)), " и нажмите кл. \"Enter\": plan");
    // Column 25 holds the first letter of the typed name, after the 24 cells of the prompt.
    EXPECT_EQ(crt::RowAttrs(7, 25, 25), "d1");
    EXPECT_EQ(a.ctx.FileExisted, 0);
  }
  {
    // An existing file in mode 1: Space types the name again, Enter replaces it.
    crt::Reset();
    // "TASK" must find task.isx whatever the case of its letters. If it did not, the name would be
    // taken at once and the space and the rest of the script would be left over, which Done()
    // reports.
    keys.Keys("TASK{Enter}{Sp}task{Enter}{Enter}");
    std::string name;
    EXPECT_TRUE(a.AskBaseName({.lines = {"   Имя: "}}, name));
    EXPECT_EQ(name, "task.isx");
    EXPECT_EQ(a.ctx.FileExisted, 1);
    EXPECT_TRUE(keys.Done());
  }
  {
    // Mode 2: a missing file is asked again; Esc there ends the question.
    crt::Reset();
    keys.Keys("none{Enter}{Esc}");
    std::string name;
    EXPECT_FALSE(a.AskBaseName({.lines = {"   Имя: "}, .mode = 2, .clearRow = 22, .clearCount = 3}, name));
    // Esc in the prompt about the file leaves kFileEscape, not the kAbandon that Esc at a number
    // question leaves.
    EXPECT_EQ(a.ctx.DialogState, kit::kFileEscape);
    EXPECT_TRUE(keys.Done());
  }
}

TEST_F(Questions, BaseNameRefusedByTheProgramOrCut) {
  keys.Keys("prom{Enter}");
  std::string name;
  std::string seen;
  // The callback gets the name with the extension already added, so "prom" arrives as "prom.isx".
  // Its false ends the question, and the dialogue state is the one it has set.
  EXPECT_FALSE(a.AskBaseName({.lines = {"   Имя: "},
                              .accept =
                                  [&](const std::string& n) {
                                    seen = n;
                                    a.ctx.DialogState = kit::kAbandon;
                                    return false;
                                  }},
                             name));
  EXPECT_EQ(seen, "prom.isx");
  crt::Reset();
  keys.Keys("abcdefgh{Enter}");
  std::string base;
  EXPECT_TRUE(a.AskBaseName({.lines = {"   Имя: "}, .extension = ".rez", .maxLength = 6, .base = &base}, name));
  // The limit covers the whole file name, extension included: "abcdefgh.rez" cut to 6 characters
  // is "abcdef", with no extension left.
  EXPECT_EQ(name, "abcdef");
  EXPECT_EQ(base, "abcdefgh");  // the base as typed, not cut with the file name
}

// Four keys are read by four calls, so an extended key takes one call like a plain one. Its code
// is wrapped by Extended, and Esc counts as a plain key.
TEST_F(Questions, KeyCodesOfPlainAndExtendedKeys) {
  keys.Keys("a{End}{Esc}{PgDn}");
  EXPECT_EQ(kit::ReadKeyCode(), 'a');
  EXPECT_EQ(kit::ReadKeyCode(), kit::Extended(kbd::kEnd));
  EXPECT_EQ(kit::ReadKeyCode(), kbd::kEsc);
  EXPECT_EQ(kit::ReadKeyCode(), kit::Extended(kbd::kPgDn));
}

}  // namespace

namespace {

TEST_F(Questions, TheWorkingFileIsRefusedInEverySpelling) {
  const struct {
    const char* typed;
    // Letter case, "./" and a detour through a directory make no difference to the comparison. A
    // longer name or the same name in another directory is a different file and is accepted.
    bool refused;
  } cases[] = {{"prom", true},      {"PROM", true},   {"./prom", true},
               {"a/../Prom", true}, {"prom2", false}, {"sub/prom", false}};
  std::filesystem::create_directory("sub");
  for (const auto& c : cases) {
    crt::Reset();
    // A refusal waits for one more Enter on its report, while an accepted name returns at once. A
    // wrong outcome therefore leaves keys over or runs short of them.
    keys.Keys(std::string(c.typed) + "{Enter}" + (c.refused ? "{Enter}" : ""));
    std::string name;
    const bool named = a.AskBaseName({.lines = {"   Имя: "}, .accept = a.RefuseWorkingFile("prom.isx")}, name);
    EXPECT_EQ(named, !c.refused) << c.typed;
    if (c.refused) {
      EXPECT_EQ(a.ctx.DialogState, kit::kAbandon) << c.typed;
      // Refusing the name must not create the file as a side effect.
      EXPECT_FALSE(testsupport::Exists("prom.isx")) << c.typed;
    }
    EXPECT_TRUE(keys.Done()) << c.typed;
  }
  // The report names the working file.
  keys.Keys("prom{Enter}").Check([] {
    // The report shows the base name without the extension that was passed to RefuseWorkingFile.
    EXPECT_EQ(Trim(crt::RowText(22)), " Имя \"prom\" занято временным файлом программы.");
    EXPECT_EQ(crt::RowAttrs(22, 1, 1), "e4");
  });
  // Queued after the check, so the report is still on the screen when its row is read.
  keys.Keys("{Enter}");
  std::string name;
  EXPECT_FALSE(a.AskBaseName({.lines = {"   Имя: "}, .accept = a.RefuseWorkingFile("prom.isx")}, name));
}

TEST_F(Questions, TheEndOfACorrectionIsConfirmedWithYOrN) {
  const struct {
    const char* keys;
    bool confirmed;
    // The return value is false for both N and Esc; only this state tells going back to the
    // correction from giving it up.
    int16_t state;
  } cases[] = {{"Y", true, kit::kGoOn},
               {"y", true, kit::kGoOn},
               {"N", false, kit::kRetry},
               {"an", false, kit::kRetry},
               {"{Esc}", false, kit::kAbandon}};
  for (const auto& c : cases) {
    crt::Reset();
    // With no key queued before it, the check runs when the first key is asked for and sees the
    // untouched question. In the case "an", the "a" is ignored and the wait goes on.
    keys.Check([] {
          EXPECT_EQ(Trim(crt::RowText(22)), "   Подтвердите окончание контроля и коррекции с переписью без контроля");
          EXPECT_EQ(Trim(crt::RowText(24)), " нажав кл. \"Y\". В противном случае нажмите кл. \"N\".");
          EXPECT_EQ(crt::RowAttrs(24, 12, 14), "e4e4e4");  // "Y" in quotation marks, yellow on red
          EXPECT_FALSE(crt::CursorVisible());
        })
        .Keys(c.keys);
    EXPECT_EQ(a.ConfirmCorrectionEnd(), c.confirmed) << c.keys;
    EXPECT_EQ(a.ctx.DialogState, c.state) << c.keys;
    EXPECT_EQ(Trim(Row(22)), "") << c.keys;
    // The cursor is hidden during the question and must come back on each way out, Esc included.
    EXPECT_TRUE(crt::CursorVisible()) << c.keys;
    EXPECT_TRUE(keys.Done()) << c.keys;
  }
}

}  // namespace
