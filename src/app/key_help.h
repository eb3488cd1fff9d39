#pragma once
// The help's lists of keys and mouse actions, generated from the key table and the action table
// so that the help names every key the window answers.
#include <QLabel>
#include <QMenu>
#include <QString>
#include <QStringList>
#include <functional>

#include "app/actions.h"
#include "view/virtual_keys.h"

namespace zet::app {

// "Alt+K", "Num 7", "Ctrl+Down", "[" for a key and the modifiers it needs.
QString KeyText(view::KeyId key, Qt::KeyboardModifiers held);

// What a key of its own does, for the help; nullptr for a key without an entry.
const char* KeyHelpText(view::KeyId key, Qt::KeyboardModifiers held);

// The mouse on the picture, one line each.
QStringList MouseHelpLines();

// "Open: key Ctrl+N": the item's caption with its shortcut and the key table's keys for it
// (`tableKeys`), or ": no key".
QString MenuKeyHint(const ActionRow& row, const QString& tableKeys);

// While the pointer is on an item of `menu`, the status line shows `hint` of it (nothing for an
// empty hint); its own text comes back when the menu closes.
void ShowMenuHints(QMenu* menu, QLabel* statusLine, std::function<QString(QAction*)> hint);

}  // namespace zet::app
