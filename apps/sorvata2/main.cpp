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
    "  sorvata2                                  диалог: меню комплекса программ 0..5\n"
    "  sorvata2 solve lp ИМЯ                     задача ЛП из ИМЯ.isx, результаты в ИМЯ.REZ\n"
    "  sorvata2 solve transport ИМЯ --criterion 1|2|3\n"
    "                                            транспортная задача: 1 - минимум времени,\n"
    "                                            2 - минимум стоимости, 3 - минимум времени\n"
    "                                            при минимуме стоимости; результаты в ИМЯ.rez\n"
    "  sorvata2 solve games ИМЯ                  матричная игра из ИМЯ.isx, результаты в ИМЯ.rez\n"
    "  sorvata2 solve queueing ИМЯ               оценка СМО из ИМЯ.isx, результаты в ИМЯ.rez\n"
    "  sorvata2 solve network БД --source I --sink J --relays K [--kinds T1,T2,...]\n"
    "                                            максимальный связной поток из узла I в узел J\n"
    "                                            по базе данных БД (K - допустимое количество\n"
    "                                            переприемов, T - учитываемые типы КС;\n"
    "                                            без --kinds учитываются все типы базы)\n"
    "  sorvata2 solve network БД --routes --source I --sink J\n"
    "                                            кратчайшие маршруты из узла I в узел J\n"
    "                                            (длина маршрута - количество линий в нем)\n"
    "  Вывод sorvata2 solve network: итог задания, затем по строке на каждую линию\n"
    "  с потоком: \"Линия A - B: поток N (в направлении от X к Y), емкость C\"\n"
    "  или на кратчайшем маршруте: \"Линия A - B: на маршруте от X к Y\"\n"
    "  (A и B - узлы начала и конца линии, C - каналы учитываемых типов КС).\n"
    "  sorvata2 --help | -h                      эта справка\n"
    "  sorvata2 --version                        версия\n"
    "Файлы читаются и пишутся в текущем каталоге; клавиатура и экран не нужны.\n"
    "Код завершения: 0 - задача решена, 1 - задача решения не имеет (в сети - нет маршрута),\n"
    "2 - отказ (нет файла, ошибка в файле, размеры, неверные аргументы).\n";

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
  program.commands["solve"] = cli::Choice({{"lp", cli::SolveLPCommand},
                                           {"transport", cli::SolveTransportCommand},
                                           {"games", cli::SolveGamesCommand},
                                           {"queueing", cli::SolveQueueingCommand},
                                           {"network", cli::SolveNetworkCommand}},
                                          "имя программы");
  program.commands["export"] = cli::Choice({{"transport", cli::ExportTransportCommand},
                                            {"games", cli::ExportGamesCommand},
                                            {"queueing", cli::ExportQueueingCommand}},
                                           "имя программы");
  program.commands["import"] =
      cli::Choice({{"transport", cli::ImportTransportCommand}, {"games", cli::ImportGamesCommand}}, "имя программы");
  return cli::Main(program, argc, argv);
}
