#pragma once
// The button row of a small dialog: its OK button (default) and "Cancel", which rejects.
#include <QDialog>
#include <QHBoxLayout>
#include <QString>
#include <functional>

namespace zet::app {

// `okCaption` ("OK" or "Ok") runs `pressOk`.
QHBoxLayout* OkCancelRow(QDialog& dialog, const QString& okCaption,
                         const std::function<void()>& pressOk);

}  // namespace zet::app
