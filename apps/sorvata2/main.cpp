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
    "  sorvata2\n"
    "      диалог: меню комплекса программ 0..5\n"
    "  sorvata2 solve lp ИМЯ [--ranges] [--exact]\n"
    "      задача ЛП из ИМЯ.isx, результаты в ИМЯ.REZ; с --ranges еще и диапазоны\n"
    "      устойчивости решения в ИМЯ.ranges.csv; с --exact после итога еще\n"
    "      точный оптимум GLPK (не более 60 с) и совпадает ли с ним ответ\n"
    "      комплекса; файл результатов и код завершения - те же, что без них\n"
    "  sorvata2 solve transport ИМЯ --criterion 1|2|3\n"
    "      транспортная задача: 1 - минимум времени, 2 - минимум стоимости,\n"
    "      3 - минимум времени при минимуме стоимости; результаты в ИМЯ.rez\n"
    "  sorvata2 solve games ИМЯ\n"
    "      матричная игра из ИМЯ.isx, результаты в ИМЯ.rez\n"
    "  sorvata2 solve queueing ИМЯ\n"
    "      оценка СМО из ИМЯ.isx, результаты в ИМЯ.rez\n"
    "  sorvata2 solve network БД --source I --sink J --relays K [--kinds T1,T2,...]\n"
    "                            [--exact]\n"
    "      максимальный связной поток из узла I в узел J по базе данных БД\n"
    "      (K - допустимое количество переприемов, T - учитываемые типы КС;\n"
    "      без --kinds учитываются все типы базы); с --exact рядом с ним точный\n"
    "      максимум потока, все пути которого содержат не более K+1 линий\n"
    "      (значение ЛП и целочисленное значение)\n"
    "  sorvata2 solve network БД --routes --source I --sink J\n"
    "      кратчайшие маршруты из узла I в узел J (длина маршрута - количество\n"
    "      линий в нем; --exact с --routes не задается)\n"
    "  Вывод sorvata2 solve network: итог задания, затем по строке на каждую линию\n"
    "  с потоком: \"Линия A - B: поток N (в направлении от X к Y), емкость C\"\n"
    "  или на кратчайшем маршруте: \"Линия A - B: на маршруте от X к Y\"\n"
    "  (A и B - узлы начала и конца линии, C - каналы учитываемых типов КС).\n"
    "  sorvata2 export lp ИМЯ --format mps|lp\n"
    "      задача ЛП из ИМЯ.isx в ИМЯ.mps или ИМЯ.lp\n"
    "  sorvata2 export transport ИМЯ --format csv|lp\n"
    "      данные задачи в ИМЯ.csv или задача по стоимости в ИМЯ.lp\n"
    "  sorvata2 export games ИМЯ --format nfg\n"
    "      матрица игры в ИМЯ.nfg\n"
    "  sorvata2 export queueing ИМЯ --format csv\n"
    "      средние характеристики и таблица квантилей СМО в ИМЯ.csv\n"
    "  sorvata2 export network БД --format geojson|graphml\n"
    "      база данных сети в БД.geojson или БД.graphml\n"
    "  sorvata2 import lp ФАЙЛ ИМЯ [--replace]\n"
    "      задача из ФАЙЛ (CPLEX LP, если имя оканчивается на .lp, иначе MPS)\n"
    "      в ИМЯ.isx; выводится таблица сделанных замен\n"
    "  sorvata2 import transport ФАЙЛ.csv ИМЯ [--replace]\n"
    "      данные транспортной задачи в ИМЯ.isx\n"
    "  sorvata2 import games ФАЙЛ.nfg ИМЯ [--replace]\n"
    "      матричная игра двух игроков с нулевой суммой в ИМЯ.isx\n"
    "  sorvata2 import network ФАЙЛ.graphml БД [--replace]\n"
    "      сеть с координатами узлов в базу данных БД\n"
    "  Экспорт заменяет прежний файл; импорт заменяет прежний ИМЯ.isx или БД\n"
    "  только с --replace.\n"
    "  sorvata2 --help | -h\n"
    "      эта справка\n"
    "  sorvata2 --version\n"
    "      версия\n"
    "Файлы читаются и пишутся в текущем каталоге; клавиатура и экран не нужны.\n"
    "Код завершения: 0 - задача решена (файл записан), 1 - задача решения не имеет\n"
    "(в сети - нет маршрута) или решение не найдено, 2 - отказ (нет файла, ошибка\n"
    "в файле, размеры, файл уже есть, неверные аргументы).\n";

}  // namespace

// Both ways of use are described in one cli::Program, the menu as a callable and the batch
// commands as a table, and cli::Main chooses between them from the arguments. The dialogue is
// therefore only stored here, and no terminal is touched while the table is built.
int main(int argc, char** argv) {
  cli::Program program{.name = "sorvata2",
                       .usage = kUsage,
                       .dialogue =
                           [] {
                             // The index is the number the user types in the menu, so moving an
                             // entry changes what that key starts. Slot 0 gets no program: the
                             // menu runs 0..5 and only 1 to 5 are assigned.
                             shell::ProgramTable programs;
                             programs[1] = lp::RunLP;
                             programs[2] = transport::RunTransport;
                             programs[3] = games::RunGame;
                             programs[4] = network::NetworkProgram;
                             programs[5] = queueing::RunQueueing;
                             // The inner lambda holds programs by reference, which works because
                             // the table lives in the enclosing lambda until RunProgram has
                             // returned. The suite runs inside RunProgram, whose result becomes
                             // the result of the dialogue.
                             return term::RunProgram([&] { shell::RunSuite(programs); });
                           },
                       .commands = {}};
  // The second word picks the handler, so "solve lp task" reaches SolveLPCommand. The keys are the
  // words of the usage text and must match it letter for letter.
  program.commands["solve"] = cli::Choice({{"lp", cli::SolveLPCommand},
                                           {"transport", cli::SolveTransportCommand},
                                           {"games", cli::SolveGamesCommand},
                                           {"queueing", cli::SolveQueueingCommand},
                                           {"network", cli::SolveNetworkCommand}},
                                          "имя программы");
  // All five programs can export, each in formats of its own, so the check of --format is left to
  // the handlers and not made in this table.
  program.commands["export"] = cli::Choice({{"lp", cli::ExportLPCommand},
                                            {"transport", cli::ExportTransportCommand},
                                            {"games", cli::ExportGamesCommand},
                                            {"queueing", cli::ExportQueueingCommand},
                                            {"network", cli::ExportNetworkCommand}},
                                           "имя программы");
  // There is no queueing entry: its CSV export holds computed characteristics and quantiles, not
  // source data that could be read back.
  program.commands["import"] = cli::Choice({{"lp", cli::ImportLPCommand},
                                            {"transport", cli::ImportTransportCommand},
                                            {"games", cli::ImportGamesCommand},
                                            {"network", cli::ImportNetworkCommand}},
                                           "имя программы");
  // The commands must be in place before this call, since it is what acts on them. Its result is
  // the exit status of the process.
  return cli::Main(program, argc, argv);
}
