// TRASSET: the network program on its own.
#include "apps/cli/cli.h"
#include "network/network.h"
#include "platform/terminal/terminal.h"

namespace {

constexpr std::string_view kUsage =
    "Использование:\n"
    "  trasset                                  диалог программы анализа сети связи\n"
    "  trasset solve БД --source I --sink J --relays K [--kinds T1,T2,...]\n"
    "                                           максимальный связной поток из узла I в узел J\n"
    "                                           по базе данных БД (K - допустимое количество\n"
    "                                           переприемов, T - учитываемые типы КС;\n"
    "                                           без --kinds учитываются все типы базы)\n"
    "  trasset solve БД --routes --source I --sink J\n"
    "                                           кратчайшие маршруты из узла I в узел J\n"
    "                                           (длина маршрута - количество линий в нем)\n"
    "  Вывод trasset solve: итог задания, затем по строке на каждую линию\n"
    "  с потоком: \"Линия A - B: поток N (в направлении от X к Y), емкость C\"\n"
    "  или на кратчайшем маршруте: \"Линия A - B: на маршруте от X к Y\"\n"
    "  (A и B - узлы начала и конца линии, C - каналы учитываемых типов КС).\n"
    "  trasset --help | -h                      эта справка\n"
    "  trasset --version                        версия\n"
    "Файлы читаются в текущем каталоге; клавиатура и экран не нужны.\n"
    "Код завершения: 0 - задание выполнено, 1 - решения нет (маршрута нет),\n"
    "2 - отказ (нет файла, ошибка в файле, нет узла, неверные аргументы).\n";

}  // namespace

int main(int argc, char** argv) {
  cli::Program program{.name = "trasset",
                       .usage = kUsage,
                       .dialogue = [] { return term::RunProgram([] { network::NetworkProgram(); }); },
                       .commands = {}};
  program.commands["solve"] = cli::SolveNetworkCommand;
  program.commands["export"] = cli::ExportNetworkCommand;
  program.commands["import"] = cli::ImportNetworkCommand;
  return cli::Main(program, argc, argv);
}
