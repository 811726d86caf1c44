// Directives 1 and 4 of the network program: loading the database from its file
// and writing it back.
#include <string>
#include <vector>

#include "network/netfile.h"
#include "network/program.h"
#include "network/program_helpers.h"
#include "network/task_checks.h"
#include "platform/console/console.h"
#include "platform/files/files.h"

namespace network {

namespace {

// A name for the temporary file of a save that is not one of the user's files (a
// database may well be called "prom"); empty when there is none.
std::string SaveTempName(const std::string& target) {
  for (int i = 0; i < 100; ++i) {
    std::string n = i == 0 ? std::string("prom") : "prom" + std::to_string(i);
    if (!files::Exists(n) && !files::SameName(n, target)) return n;
  }
  return {};
}

}  // namespace

std::string ReadDatabaseText(const std::string& name) {
  std::string text;
  files::TextReader in(name, files::kNetworkDatabaseMax);
  while (!in.Eof()) text += in.ReadLine() + "\n";
  return text;
}

std::string LoadRefusal(const std::string& name, std::string_view text, NetDatabase& out) {
  const ParseResult r = ParseDatabase(text, out);
  return r.ok ? std::string() : "Файл \"" + name + "\" не загружен: " + r.error + ".";
}

void NetProgram::LoadDirective() {
  kit.DirectiveHeading(" Исполняется директива 1 - загрузка базы данных.");
  std::string name;
  do {
    ctx().StatusRow = 5;
    kit.SetColors(kPrompt);
    kit.SetCursorMode(1);
    kit.NextStatusLine();
    EnterQuestion(" Укажите имя файла с исходными данными и нажмите кл. \"", "\":");
    kit.PutLn();
    kit.NextStatusLine();
    kit.Put(" NF= ");
    kit.SetFg(kKeyName);
    kit.ReadString(name);
    if (ctx().DialogState == kGoOn) {
      kit.FilePrompt(name, 2);
      if (ctx().DialogState != kGoOn) kit.ClearLines(20, 5);
    }
  } while (ctx().DialogState == kRetry);

  if (ctx().DialogState == kGoOn) {
    // The file is read into a new database, which replaces the one in memory only
    // when the whole file follows the format.
    std::string text;
    bool read = false;
    try {
      text = ReadDatabaseText(name);
      read = true;
    } catch (const files::FileError& e) {
      kit.ReportFileError(e);
    }
    if (read) {
      NetDatabase fresh;
      if (const std::string why = LoadRefusal(name, text, fresh); !why.empty()) {
        kit.ReportFailure(why);
      } else {
        fresh.SchemeState = db.SchemeState;
        db = std::move(fresh);
        unsaved_ = false;
        kit.SetColors(kAnswer);
        ctx().StatusRow = 18;
        kit.NextStatusLine();
        PressEnterLine(" База данных загружена. Нажмите кл. \"", kYellow);
        kit.SetCursorMode(2);
        WaitEnterOrEsc();
        kit.ClearLines(19, 1);
      }
    }
  }
  ctx().DialogState = kGoOn;
}

void NetProgram::SaveDirective() {
  kit.DirectiveHeading(" Исполняется директива 4 - запоминание базы  данных.");
  if (db.Empty()) {
    LinesEmptyMessage();
    NodesEmptyMessage();
    kit.SetColors(kError);
    kit.NextStatusLine();
    kit.PutLn(" База данных не записана.");
  } else {
    kit.SetColors(kPrompt);
    kit.NextStatusLine();
    EnterQuestion(" Укажите имя файла для новой базы данных и нажмите кл.\"");
    kit.PutLn();
    std::string name;
    do {
      AnswerLine(5, " NF= ");
      kit.SetFg(kKeyName);
      kit.ReadString(name);
      kit.SetFg(kWhite);
      if (ctx().DialogState != kAbandon) kit.FilePrompt(name, 1);
      if (ctx().DialogState == kGoOn) {
        const std::vector<std::string> lines = FormatDatabase(db);
        bool written = false;
        try {
          // Written through a temporary file so that a failed write leaves the old
          // file as it was.
          const std::string tmpName = SaveTempName(name);
          if (tmpName.empty() || name.find('/') != std::string::npos) {
            files::TextWriter out(name);
            for (const auto& s : lines) out.WriteLine(s);
            out.Close();
          } else {
            files::TempFile tmp(tmpName);
            for (const auto& s : lines) tmp.Out().WriteLine(s);
            tmp.Commit(name, true);
          }
          written = true;
        } catch (const files::FileError& e) {
          kit.ReportFileError(e);
        }
        if (written) {
          // The counts are those of the file written; a failed write keeps the old ones.
          db.NodeCount = int16_t(db.CountNodes());
          db.LineCount = int16_t(db.CountLines());
          unsaved_ = false;
          if (!db.Lines) {
            kit.SetColors(kError);
            kit.NextStatusLine();
            kit.PutLn(" В базу записаны данные только об узлах.");
            LinesEmptyMessage();
          }
          kit.SetColors(kAnswer);
          ctx().StatusRow = 6;
          kit.NextStatusLine();
          kit.PutLn(" База данных записана.");
        }
      }
      crt::GotoXY(1, 7);
      kit.ClearLines(19, 5);
    } while (ctx().DialogState == kRetry);
  }
  if (ctx().DialogState != kGoOn)
    ctx().DialogState = kGoOn;
  else
    DirectiveDone();
}

}  // namespace network
