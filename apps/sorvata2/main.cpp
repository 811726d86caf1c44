// SORVATA2: the suite of five operations-research programs.
#include "apps/cli/cli.h"
#include "games/games.h"
#include "lp/lp.h"
#include "network/network.h"
#include "platform/terminal/terminal.h"
#include "queueing/queueing.h"
#include "shell/shell.h"
#include "transport/transport.h"

namespace {

constexpr std::string_view kUsage =
    "Использование:\n"
    "  sorvata2                  диалог: меню комплекса программ 0..5\n"
    "  sorvata2 solve lp ИМЯ     решение задачи ЛП из ИМЯ.isx в ИМЯ.REZ\n"
    "  sorvata2 --help | -h      эта справка\n"
    "  sorvata2 --version        версия\n"
    "Файлы читаются и пишутся в текущем каталоге.\n"
    "Код завершения: 0 - задача решена, 1 - решения нет, 2 - отказ (файл, размеры, аргументы).\n";

}  // namespace

int main(int argc, char** argv) {
  cli::Program program{.name = "sorvata2",
                       .usage = kUsage,
                       .dialogue =
                           [] {
                             shell::ProgramTable programs;
                             programs[1] = lp::RunLP;
                             programs[2] = transport::RunTransport;
                             programs[3] = games::RunGame;
                             programs[4] = network::NetworkProgram;
                             programs[5] = queueing::RunQueueing;
                             return term::RunProgram([&] { shell::RunSuite(programs); });
                           },
                       .commands = {}};
  program.commands["solve"] = cli::Choice({{"lp", cli::SolveLPCommand}}, "имя программы");
  return cli::Main(program, argc, argv);
}
