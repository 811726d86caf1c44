// Directive 3 of the network program: adding, correcting and removing lines and
// their channel groups.
#include <cstdlib>

#include "network/program.h"
#include "network/program_helpers.h"

namespace network {

bool NetProgram::AskDisplayFlag(int16_t& flag) {
  kit.NextStatusLine();
  kit.PutLn(" Укажите признак для отображения линии:");
  kit.NextStatusLine();
  Say(14, "    0");
  Say(15, " - статического;");
  kit.PutLn();
  kit.NextStatusLine();
  Say(14, "    1");
  Say(15, " - динамического;");
  kit.PutLn();
  do {
    ctx().StatusRow = 12;
    kit.SetBg(1);
    kit.SetCursorMode(1);
    kit.NextStatusLine();
    Say(15, " и нажмите кл.\"");
    Say(13, "Enter");
    Say(15, "\": ");
    kit.SetFg(13);
    kit.ReadInteger(flag);
    kit.SetFg(15);
    if (ctx().DialogState != -2) kit.FormatError();
    // The error lines are cleared before the question is asked again.
    if (ctx().DialogState != 0) kit.ClearLines(19, 5);
  } while (ctx().DialogState == 1);
  if (ctx().DialogState != 0) return false;
  ChannelInstructions();
  return true;
}

void NetProgram::ChannelInstructions() {
  kit.NextStatusLine();
  Say(15, " Для окончания ввода набрать ");
  Say(14, "TK=0");
  Say(15, " и ");
  Say(14, "QK");
  Say(15, " - любое целое число.");
  kit.PutLn();
  kit.NextStatusLine();
  Say(15, " Наберите, разделяя пробелом, значения типа ");
  Say(14, "ТК ");
  Say(15, "и количества ");
  Say(14, "QK ");
  Say(15, "каналов в линии");
  kit.PutLn();
  kit.NextStatusLine();
  Say(15, "и нажмите кл. \"");
  Say(13, "Enter");
  Say(15, "\":");
  kit.PutLn();
}

void NetProgram::LastPairLine(int16_t tk, int16_t qk) {
  ctx().StatusRow = 22;
  kit.SetColors(0, 7);
  kit.NextStatusLine();
  Say(0, " TK\\QK= ");
  Say(9, Num(tk) + " " + Num(qk));
  Say(0, " - последняя введенная комбинация.");
}

namespace {

// One pass of the channel-pair question; returns whether a pair was accepted.
bool ReadPair(kit::Kit& k, int16_t& tk, int16_t& qk) {
  k.ctx.StatusRow = 16;
  k.SetColors(14, 1);
  k.SetCursorMode(1);
  k.NextStatusLine();
  k.Put(" TK\\QK= ");
  k.SetFg(13);
  k.ReadIntPair(tk, qk);
  k.SetFg(15);
  if (k.ctx.DialogState != -2) k.FormatError();
  return k.ctx.DialogState == 0;
}

}  // namespace

void NetProgram::CorrectLine(NetLine* line) {
  kit.NextStatusLine();
  kit.SetFg(14);
  kit.PutLn(" Корректируются характеристики линии.");
  kit.SetFg(15);
  int16_t flag = 0;
  if (!AskDisplayFlag(flag)) return;
  if (line->Display != flag) unsaved_ = true;
  line->Display = flag;
  int16_t tk = 1, qk = 0;
  do {
    if (ReadPair(kit, tk, qk) && tk >= 1) {
      if (ChannelGroup* g = NetDatabase::FindGroup(line, tk)) {
        if (g->Count != qk || qk == 0) unsaved_ = true;
        g->Count = qk;
        if (qk == 0) NetDatabase::RemoveGroup(line, g);
      } else {
        NetDatabase::AddGroup(line, tk, qk);
        unsaved_ = true;
        LastPairLine(tk, qk);
      }
    }
    if (ctx().DialogState != 0) kit.ClearLines(19, 5);
  } while (ctx().DialogState == 1 || (tk >= 1 && ctx().DialogState != -2));
  kit.SetFg(14);
  ctx().StatusRow = 16;
  if (ctx().DialogState == -2) {
    kit.SetBg(4);
    kit.NextStatusLine();
    kit.PutLn(" Корректировка выполнена, но возможно, не полностью.");
    kit.SetColors(15, 1);
    kit.NextStatusLine();
    Say(15, " Нажмите кл. \"");
    Say(29, "Enter");
    Say(15, "\".");
    kit.SetCursorMode(2);
    WaitEnterOrEsc();
  } else {
    kit.NextStatusLine();
    kit.PutLn(" Корректировка закончена.");
  }
}

void NetProgram::NewLine(NetNode* start, NetNode* end) {
  kit.SetFg(14);
  kit.NextStatusLine();
  kit.PutLn(" Вводится новая линия.");
  kit.SetFg(15);
  int16_t flag = 0;
  NetLine* line = nullptr;
  int16_t lastTk = 0, lastQk = 0;
  if (AskDisplayFlag(flag)) {
    int16_t tk = 1, qk = 0;
    do {
      if (ReadPair(kit, tk, qk) && tk >= 1) {
        if (!line) {
          line = db.AddLine(start, end);
          unsaved_ = true;
          line->Display = flag;
          line->Flow = 0;
        }
        if (NetDatabase::FindGroup(line, tk)) {
          ctx().DialogState = 1;
          ctx().StatusRow = 18;
          kit.SetColors(14, 4);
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
      if (ctx().DialogState != 0) kit.ClearLines(19, 5);
      if (line) LastPairLine(lastTk, lastQk);
    } while (ctx().DialogState == 1 || (tk >= 1 && ctx().DialogState != -2));
  }
  if (line) {
    kit.SetFg(14);
    ctx().StatusRow = 16;
    if (ctx().DialogState == -2) {
      kit.SetBg(4);
      kit.NextStatusLine();
      kit.PutLn(" Данные по новой линии введены, но возможно, не полностью.");
      kit.SetColors(15, 1);
      kit.NextStatusLine();
      Say(15, " Нажмите кл. \"");
      Say(29, "Enter");
      Say(15, "\".");
      kit.SetCursorMode(2);
      WaitEnterOrEsc();
    } else {
      kit.NextStatusLine();
      kit.PutLn(" Новая линия введена.");
    }
  } else {
    kit.SetColors(15, 4);
    ctx().StatusRow = 16;
    kit.NextStatusLine();
    kit.PutLn(" Новая линия не введена! ");
  }
}

void NetProgram::LinesDirective() {
  Heading(" Исполняется директива 3 - корректировка характеристик линии.");
  kit.SetColors(15, 1);
  kit.NextStatusLine();
  Say(15, " Укажите номер узла-начала линии ");
  Say(14, "NNL ");
  Say(15, "(для исключения линии - ");
  Say(14, "NNL<0");
  Say(15, " )");
  kit.PutLn();
  kit.NextStatusLine();
  Say(15, " и нажмите кл.\"");
  Say(13, "Enter");
  Say(15, "\":");
  kit.PutLn();
  do {
    int16_t nnl = 0, nkl = 0;
    ctx().StatusRow = 5;
    kit.SetColors(14, 1);
    kit.SetCursorMode(1);
    kit.NextStatusLine();
    kit.Put(" NNL= ");
    kit.SetFg(13);
    kit.ReadInteger(nnl);
    kit.SetFg(15);
    if (ctx().DialogState != -2) kit.FormatError();
    NetNode* start = nullptr;
    NetNode* end = nullptr;
    if (ctx().DialogState == 0) {
      start = FindNode(nnl);
      if (start) {
        kit.NextStatusLine();
        Say(15, " Укажите номер узла-конца линии ");
        Say(14, "NKL ");
        Say(15, "и нажмите кл.\"");
        Say(13, "Enter");
        Say(15, "\":");
        kit.PutLn();
        do {
          ctx().StatusRow = 7;
          kit.SetColors(14, 1);
          kit.SetCursorMode(1);
          kit.NextStatusLine();
          kit.Put(" NKL= ");
          kit.SetFg(13);
          kit.ReadInteger(nkl);
          kit.SetFg(15);
          if (ctx().DialogState != -2) kit.FormatError();
          if (ctx().DialogState != 0) {
            kit.ClearLines(19, 5);
          } else if (nkl > 0) {
            end = FindNode(nkl);
          } else {
            ctx().StatusRow = 18;
            kit.SetColors(15, 4);
            kit.NextStatusLine();
            ctx().DialogState = 1;
            kit.PutLn("   Номер узла-конца линии должен быть положительным!");
            kit.RetryPrompt();
            kit.ClearLines(19, 3);
          }
        } while (ctx().DialogState == 1);
      }
    }
    if (ctx().DialogState == 0 && start && end) {
      NetLine* line = db.FindLine(std::abs(int(nnl)), nkl);
      if (line && nnl > 0) {
        CorrectLine(line);
      } else if (!line && nnl < 0) {
        kit.SetColors(15, 4);
        kit.NextStatusLine();
        kit.PutLn(" Указанная для исключения линия отсутствует!");
      } else if (line && nnl < 0) {
        kit.SetBg(4);
        kit.NextStatusLine();
        kit.PutLn(" Линия исключена. ");
        db.RemoveLine(line);
        unsaved_ = true;
      } else if (!line && nnl > 0) {
        NewLine(start, end);
      }
    }
    if (ctx().DialogState != 0) kit.ClearLines(19, 5);
  } while (ctx().DialogState == 1);
  if (ctx().DialogState != 0)
    ctx().DialogState = 0;
  else
    DirectiveDone();
}

}  // namespace network
