/*
 * Holds the fixed texts that make the shared dialogue code speak as one program or another: name,
 * instruction file, help lines per page, banner wording and dialogue variant.
 */
#include "kit/kit.h"

namespace kit {

// Pages its instruction by 10 lines, the programs below by 15.
const ProgramTexts kSuiteTexts{"SORVATA2", "sorvata2.hlp", 10, " Вы работаете с программным комплексом ", Variant::B};
const ProgramTexts kLPTexts{"PLANIKA1", "planika1.hlp", 15, " Вы работаете с программой ", Variant::A};
const ProgramTexts kTransportTexts{"VOZILKA", "vozilka.hlp", 15, " Вы работаете с программой ", Variant::A};
const ProgramTexts kGameTexts{"DUELANT", "duelant.hlp", 15, " Вы работаете с программой ", Variant::A};
const ProgramTexts kNetworkTexts{"TRASSET", "trasset.hlp", 15, " Вы работаете с программой ", Variant::B};
const ProgramTexts kQueueingTexts{"KVEMORA", "kvemora.hlp", 15, " Вы работаете с программой ", Variant::A};
// The one entry with a sixth value; the others leave that member at its default.
const ProgramTexts kPlanikaTexts{"PLANIKA",  "planika.hlp",
                                 15,         " Вы работаете с программой ",
                                 Variant::A, " Линейное программирование: ограничения-равенства, печать файлов "};

}  // namespace kit
