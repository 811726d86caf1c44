// TRASSET: the network program on its own.
#include "apps/cli/cli.h"
#include "network/network.h"
#include "platform/terminal/terminal.h"

namespace {

constexpr std::string_view kUsage =
    "Использование:\n"
    "  trasset                диалог программы анализа сети связи\n"
    "  trasset --help | -h    эта справка\n"
    "  trasset --version      версия\n"
    "Файлы читаются и пишутся в текущем каталоге.\n"
    "Код завершения: 0 - задание выполнено, 1 - решения нет, 2 - отказ (файл, аргументы).\n";

}  // namespace

int main(int argc, char** argv) {
  cli::Program program{.name = "trasset",
                       .usage = kUsage,
                       .dialogue = [] { return term::RunProgram([] { network::NetworkProgram(); }); },
                       .commands = {}};
  return cli::Main(program, argc, argv);
}
