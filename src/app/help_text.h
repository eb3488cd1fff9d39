#pragma once
// The texts of the two help windows.
#include <QString>

namespace zet::app {

QString GeneralHelpText();  // "ZET Help", in English
QString RulesText();        // "Правила пользования", in Russian

}  // namespace zet::app
