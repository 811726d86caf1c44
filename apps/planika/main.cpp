// PLANIKA: the standalone edition of the LP program.
#include "apps/cli/cli.h"
#include "lp/lp.h"
#include "platform/terminal/terminal.h"

namespace {

constexpr std::string_view kUsage =
    "Использование:\n"
    "  planika\n"
    "      диалог программы линейного программирования\n"
    "  planika solve ИМЯ [--ranges] [--exact]\n"
    "      задача ЛП из ИМЯ.isx, результаты в ИМЯ.REZ; с --ranges еще и диапазоны\n"
    "      устойчивости решения в ИМЯ.ranges.csv; с --exact после итога еще\n"
    "      точный оптимум GLPK (не более 60 с) и совпадает ли с ним ответ\n"
    "      программы; файл результатов и код завершения - те же, что без них\n"
    "  planika export ИМЯ --format mps|lp\n"
    "      задача из ИМЯ.isx в ИМЯ.mps или ИМЯ.lp\n"
    "  planika import ФАЙЛ ИМЯ [--replace]\n"
    "      задача из ФАЙЛ (CPLEX LP, если имя оканчивается на .lp, иначе MPS)\n"
    "      в ИМЯ.isx; выводится таблица сделанных замен; прежний ИМЯ.isx\n"
    "      заменяется только с --replace\n"
    "  planika --help | -h\n"
    "      эта справка\n"
    "  planika --version\n"
    "      версия\n"
    "Файлы читаются и пишутся в текущем каталоге; клавиатура и экран не нужны.\n"
    "Код завершения: 0 - задача решена (файл записан), 1 - задача решения не имеет\n"
    "или решение не найдено, 2 - отказ (нет файла, ошибка в файле, размеры, файл\n"
    "уже есть, неверные аргументы).\n";

}  // namespace

int main(int argc, char** argv) {
  // The table keys are the exact words cli::Main looks up. The usage text is not built from them,
  // so a new or renamed command has to be entered in both.
  cli::Program program{.name = "planika",
                       .usage = kUsage,
                       .dialogue = [] { return term::RunProgram([] { lp::RunPlanika(); }); },
                       .commands = {{"solve", cli::SolvePlanikaCommand},
                                    {"export", cli::ExportPlanikaCommand},
                                    {"import", cli::ImportPlanikaCommand}}};
  return cli::Main(program, argc, argv);
}
