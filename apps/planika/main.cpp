// PLANIKA: the standalone edition of the LP program.
#include "apps/cli/cli.h"
#include "lp/lp.h"
#include "platform/terminal/terminal.h"

namespace {

constexpr std::string_view kUsage =
    "Использование:\n"
    "  planika                диалог программы линейного программирования\n"
    "  planika solve ИМЯ      задача ЛП из ИМЯ.isx, результаты в ИМЯ.REZ\n"
    "  planika --help | -h    эта справка\n"
    "  planika --version      версия\n"
    "Файлы читаются и пишутся в текущем каталоге; клавиатура и экран не нужны.\n"
    "Код завершения: 0 - задача решена, 1 - задача решения не имеет,\n"
    "2 - отказ (нет файла, ошибка в файле, размеры, неверные аргументы).\n";

}  // namespace

int main(int argc, char** argv) {
  cli::Program program{.name = "planika",
                       .usage = kUsage,
                       .dialogue = [] { return term::RunProgram([] { lp::RunPlanika(); }); },
                       .commands = {{"solve", cli::SolvePlanikaCommand},
                                    {"export", cli::ExportPlanikaCommand},
                                    {"import", cli::ImportPlanikaCommand}}};
  return cli::Main(program, argc, argv);
}
