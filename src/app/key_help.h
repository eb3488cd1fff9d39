#pragma once
// The help's lists of keys and mouse actions, generated from the key table and the action table
// so that the help names every key the window answers.
#include <QString>
#include <QStringList>
#include <optional>

#include "app/actions.h"
#include "view/virtual_keys.h"

namespace zet::app {

// "Alt+K", "Num 7", "Ctrl+Down", "[" for a key and the modifiers it needs.
QString KeyText(view::KeyId key, Qt::KeyboardModifiers held);

// What a key of its own does, for the help; nullptr for a key without an entry.
const char* KeyHelpText(view::KeyId key, Qt::KeyboardModifiers held);

// The mouse on the picture, one line each.
QStringList MouseHelpLines();

}  // namespace zet::app
