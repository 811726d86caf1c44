// Directive 3 of the network program: adding, correcting and removing lines and
// their channel groups.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "network/program.h"
#include "network/program_helpers.h"
#include "platform/files/files.h"

namespace network {

// False means no flag was accepted, and the callers then stop before reading pairs. On success the
// pair instructions are already on the screen, ready for ReadPair.
bool NetProgram::AskDisplayFlag(int16_t& flag) {
  kit.NextStatusLine();
  kit.PutLn(" Укажите признак для отображения линии:");
  kit.NextStatusLine();
  kit.SayLn({{"    0", kYellow}, {" - статического;", kWhite}});
  kit.NextStatusLine();
  kit.SayLn({{"    1", kYellow}, {" - динамического;", kWhite}});
  if (!kit.AskInteger(flag, {.ask =
                                 [this] {
                                   ctx().StatusRow = 12;
                                   kit.SetBg(kBlue);
                                   kit.SetCursorMode(1);
                                   kit.NextStatusLine();
                                   EnterQuestion(" и нажмите кл.\"");
                                 },
                             .lo = INT16_MIN,
                             .hi = INT16_MAX,
                             .clearRow = 19,
                             .clearCount = 5,
                             .afterFg = kWhite}))
    return false;
  ChannelInstructions();
  return true;
}

// The closing pair needs a QK because ReadPair reads two integers at once. The loops look at TK
// alone, so "0 0" and "0 5" end the input alike.
void NetProgram::ChannelInstructions() {
  kit.NextStatusLine();
  kit.SayLn({{" Для окончания ввода набрать ", kWhite},
             {"TK=0", kYellow},
             {" и ", kWhite},
             {"QK", kYellow},
             {" - любое целое число.", kWhite}});
  kit.NextStatusLine();
  kit.SayLn({{" Наберите, разделяя пробелом, значения типа ", kWhite},
             {"ТК ", kYellow},
             {"и количества ", kWhite},
             {"QK ", kYellow},
             {"каналов в линии", kWhite}});
  kit.NextStatusLine();
  EnterQuestion("и нажмите кл. \"", "\":");
  kit.PutLn();
}

// This writes on row 23, inside the five rows that ClearLines(19, 5) wipes, so it has to be drawn
// after such a clearing.
void NetProgram::LastPairLine(int16_t tk, int16_t qk) {
  ctx().StatusRow = 22;
  kit.SetColors(kLastValue);
  kit.NextStatusLine();
  kit.Say({{" TK\\QK= ", kBlack},
           {files::Int(tk) + " " + files::Int(qk), kLightBlue},
           {" - последняя введенная комбинация.", kBlack}});
}

// One pass of the channel-pair question; returns whether a pair was accepted.
bool NetProgram::ReadPair(int16_t& tk, int16_t& qk) {
  AnswerLine(16, " TK\\QK= ");
  kit.SetFg(kKeyName);
  kit.ReadIntPair(tk, qk);
  kit.SetFg(kWhite);
  kit.CheckInput();
  // The loops that call this look at DialogState again themselves: kRetry asks once more, kAbandon
  // ends the input.
  return ctx().DialogState == kGoOn;
}

// The end of the pairs of a line: `done` when they ended with TK=0, `partly` and
// a wait for Enter when Esc ended them.
void NetProgram::PairsEnded(std::string_view partly, std::string_view done) {
  kit.SetFg(kYellow);
  ctx().StatusRow = 16;
  if (ctx().DialogState == kAbandon) {
    kit.SetBg(kRed);
    kit.NextStatusLine();
    kit.PutLn(partly);
    kit.SetColors(kPrompt);
    kit.NextStatusLine();
    PressEnterLine(" Нажмите кл. \"", kWhite);
    kit.SetCursorMode(2);
    WaitEnterOrEsc();
  } else {
    kit.NextStatusLine();
    kit.PutLn(done);
  }
}

// Edits go straight into the stored line pair by pair, so nothing is rolled back on Esc. Leaving
// at the display question changes nothing.
void NetProgram::CorrectLine(NetLine* line) {
  kit.NextStatusLine();
  kit.SetFg(kYellow);
  kit.PutLn(" Корректируются характеристики линии.");
  kit.SetFg(kWhite);
  int16_t flag = 0;
  if (!AskDisplayFlag(flag)) return;
  // Compared before the assignment, so entering the same flag again does not count as an edit.
  if (line->Display != flag) unsaved_ = true;
  line->Display = flag;
  // TK starts at 1, since a value below 1 is what ends the loop.
  int16_t tk = 1, qk = 0;
  do {
    if (ReadPair(tk, qk) && tk >= 1) {
      // A known kind has its count replaced, and a count of 0 takes the group out. With 1/60
      // stored, "1 30" makes it 1/30, "1 0" removes it and "2 10" adds a second group.
      if (ChannelGroup* g = NetDatabase::FindGroup(line, tk)) {
        // The test for 0 covers a group whose stored count is already 0: the count does not
        // change, but the group goes.
        if (g->Count != qk || qk == 0) unsaved_ = true;
        g->Count = qk;
        if (qk == 0) NetDatabase::RemoveGroup(line, g);
      } else {
        NetDatabase::AddGroup(line, tk, qk);
        unsaved_ = true;
        LastPairLine(tk, qk);
      }
    }
    if (ctx().DialogState != kGoOn) kit.ClearLines(19, 5);
  } while (ctx().DialogState == kRetry || (tk >= 1 && ctx().DialogState != kAbandon));
  PairsEnded(" Корректировка выполнена, но возможно, не полностью.", " Корректировка закончена.");
}

void NetProgram::NewLine(NetNode* start, NetNode* end) {
  kit.SetFg(kYellow);
  kit.NextStatusLine();
  kit.PutLn(" Вводится новая линия.");
  kit.SetFg(kWhite);
  int16_t flag = 0;
  // The line is created at the first accepted pair with TK of 1 or more. Ending at once with TK=0,
  // or leaving at the display question, therefore puts nothing in the database.
  NetLine* line = nullptr;
  int16_t lastTk = 0, lastQk = 0;
  if (AskDisplayFlag(flag)) {
    int16_t tk = 1, qk = 0;
    do {
      if (ReadPair(tk, qk) && tk >= 1) {
        if (!line) {
          line = db.AddLine(start, end);
          unsaved_ = true;
          line->Display = flag;
          line->Flow = 0;
        }
        // Unlike in a correction, a repeated kind is refused here, and kRetry keeps the loop going
        // for another pair.
        if (NetDatabase::FindGroup(line, tk)) {
          ctx().DialogState = kRetry;
          ctx().StatusRow = 18;
          kit.SetColors(kError);
          kit.NextStatusLine();
          kit.PutLn("  Тип канала указан повторно.");
          kit.RetryPrompt();
          kit.ClearLines(19, 3);
        } else {
          NetDatabase::AddGroup(line, tk, qk);
          lastTk = tk;
          lastQk = qk;
        }
      }
      if (ctx().DialogState != kGoOn) kit.ClearLines(19, 5);
      // The last accepted pair is kept apart from tk and qk, which may hold a refused one: after
      // "1 60" is accepted and "1 30" refused, the screen still shows 1 60.
      if (line) LastPairLine(lastTk, lastQk);
    } while (ctx().DialogState == kRetry || (tk >= 1 && ctx().DialogState != kAbandon));
  }
  // Esc after the first pair still leaves a line in the database, so the test is on the line and
  // not on the dialogue state.
  if (line) {
    PairsEnded(" Данные по новой линии введены, но возможно, не полностью.", " Новая линия введена.");
  } else {
    kit.SetColors(kRefusal);
    ctx().StatusRow = 16;
    kit.NextStatusLine();
    kit.PutLn(" Новая линия не введена! ");
  }
}

NetNode* NetProgram::AskEndNode(int16_t& nkl) {
  kit.NextStatusLine();
  kit.SayLn({{" Укажите номер узла-конца линии ", kWhite},
             {"NKL ", kYellow},
             {"и нажмите кл.\"", kWhite},
             {"Enter", kKeyName},
             {"\":", kWhite}});
  // Filled by the check below while the question runs; a failed lookup sets it back to null.
  NetNode* end = nullptr;
  // FindNode reports an absent node itself; the refusals clear their own rows.
  const bool found = kit.AskInteger(nkl, {.ask = [this] { AnswerLine(7, " NKL= "); },
                                          .lo = 1,
                                          .hi = INT16_MAX,
                                          .check = [&](long n) { return (end = FindNode(int(n))) != nullptr; },
                                          .outside =
                                              [&] {
                                                if (nkl < 1)
                                                  Refuse("   Номер узла-конца линии должен быть положительным!", true);
                                              },
                                          .clearRow = 19,
                                          .clearCount = 5,
                                          .afterFg = kWhite,
                                          .clearAfterOutside = false});
  return found ? end : nullptr;
}

// The line between the two nodes: corrected, removed (NNL < 0) or entered.
void NetProgram::ChangeLine(int16_t nnl, int16_t nkl, NetNode* start, NetNode* end) {
  // Widened to int before abs, so -32768 becomes 32768 without overflow. The minus is just the
  // removal mark: -5 and 8 look up the line between 5 and 8, whichever end is its start.
  NetLine* line = db.FindLine(std::abs(int(nnl)), nkl);
  if (line && nnl > 0) {
    CorrectLine(line);
  } else if (!line && nnl < 0) {
    kit.SetColors(kRefusal);
    kit.NextStatusLine();
    kit.PutLn(" Указанная для исключения линия отсутствует!");
  } else if (line && nnl < 0) {
    kit.SetBg(kRed);
    kit.NextStatusLine();
    kit.PutLn(" Линия исключена. ");
    // RemoveLine frees the line, its groups and both nodes' links to it, so the pointer must not
    // be used afterwards.
    db.RemoveLine(line);
    unsaved_ = true;
  } else if (!line && nnl > 0) {
    NewLine(start, end);
  }
}

void NetProgram::LinesDirective() {
  kit.DirectiveHeading(" Исполняется директива 3 - корректировка характеристик линии.");
  kit.SetColors(kPrompt);
  kit.NextStatusLine();
  kit.SayLn({{" Укажите номер узла-начала линии ", kWhite},
             {"NNL ", kYellow},
             {"(для исключения линии - ", kWhite},
             {"NNL<0", kYellow},
             {" )", kWhite}});
  kit.NextStatusLine();
  EnterQuestion(" и нажмите кл.\"", "\":");
  kit.PutLn();
  int16_t nnl = 0;
  NetNode* start = nullptr;
  // FindNode reports an absent node itself.
  if (kit.AskInteger(nnl, {.ask = [this] { AnswerLine(5, " NNL= "); },
                           .lo = INT16_MIN,
                           .hi = INT16_MAX,
                           .check = [&](long n) { return (start = FindNode(int(n))) != nullptr; },
                           .outside = [] {},
                           .clearRow = 19,
                           .clearCount = 5,
                           .afterFg = kWhite})) {
    int16_t nkl = 0;
    // NNL keeps its sign up to this call, where it selects removal; start was set by the check
    // above.
    if (NetNode* end = AskEndNode(nkl)) ChangeLine(nnl, nkl, start, end);
    if (ctx().DialogState != kGoOn) kit.ClearLines(19, 5);
  }
  // After anything but kGoOn the closing DirectiveDone is left out, and the state is reset for the
  // next directive.
  if (ctx().DialogState != kGoOn)
    ctx().DialogState = kGoOn;
  else
    DirectiveDone();
}

}  // namespace network
