// TRASSET: the network program on its own.
#include "apps/cli/cli.h"
#include "network/network.h"
#include "platform/terminal/terminal.h"

namespace {

// Adjacent literals join into one static string, so the view stays valid for the whole run. The
// exit codes listed at its end are a contract that scripts and the tests in this directory rely
// on: a refusal must give 2, not 1.
constexpr std::string_view kUsage =
    "Использование:\n"
    "  trasset\n"
    "      диалог программы анализа сети связи\n"
    "  trasset solve БД --source I --sink J --relays K [--kinds T1,T2,...] [--exact]\n"
    "      максимальный связной поток из узла I в узел J по базе данных БД\n"
    "      (K - допустимое количество переприемов, T - учитываемые типы КС;\n"
    "      без --kinds учитываются все типы базы); с --exact рядом с ним точный\n"
    "      максимум потока, все пути которого содержат не более K+1 линий\n"
    "      (значение ЛП и целочисленное значение)\n"
    "  trasset solve БД --routes --source I --sink J\n"
    "      кратчайшие маршруты из узла I в узел J (длина маршрута - количество\n"
    "      линий в нем; --exact с --routes не задается)\n"
    "  Вывод trasset solve: итог задания, затем по строке на каждую линию\n"
    "  с потоком: \"Линия A - B: поток N (в направлении от X к Y), емкость C\"\n"
    "  или на кратчайшем маршруте: \"Линия A - B: на маршруте от X к Y\"\n"
    "  (A и B - узлы начала и конца линии, C - каналы учитываемых типов КС).\n"
    "  trasset export БД --format geojson|graphml\n"
    "      база данных БД в БД.geojson или БД.graphml\n"
    "  trasset import ФАЙЛ.graphml БД [--replace]\n"
    "      сеть с координатами узлов в базу данных БД (прежний файл БД\n"
    "      заменяется только с --replace)\n"
    "  trasset --help | -h\n"
    "      эта справка\n"
    "  trasset --version\n"
    "      версия\n"
    "Файлы читаются и пишутся в текущем каталоге; клавиатура и экран не нужны.\n"
    "Код завершения: 0 - задание выполнено, 1 - решения нет (маршрута нет),\n"
    "2 - отказ (нет файла, ошибка в файле, нет узла, файл уже есть, неверные\n"
    "аргументы).\n";

}  // namespace

// The value returned by cli::Main becomes the exit status of the process, so the codes promised in
// the usage text have to come back through this return.
int main(int argc, char** argv) {
  // The dialogue is wrapped in a lambda, so building the table starts nothing: the terminal is
  // touched only if the dialogue is called. Designated initializers must keep the order in which
  // the fields are declared.
  cli::Program program{.name = "trasset",
                       .usage = kUsage,
                       .dialogue = [] { return term::RunProgram([] { network::NetworkProgram(); }); },
                       .commands = {}};
  // Each key is the word typed right after the program's name, with no "network" word between as
  // in the suite. A command added here needs its own lines in kUsage too.
  program.commands["solve"] = cli::SolveNetworkCommand;
  program.commands["export"] = cli::ExportNetworkCommand;
  program.commands["import"] = cli::ImportNetworkCommand;
  return cli::Main(program, argc, argv);
}
