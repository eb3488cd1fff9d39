#pragma once
// The texts of the two help windows.
#include <QString>
#include <QStringList>

namespace zet::app {

// "ZET Help", in English, with the key table's lines and the mouse actions.
QString GeneralHelpText(const QStringList& keys, const QStringList& mouse);
QString RulesText();        // "Правила пользования", in Russian

}  // namespace zet::app
