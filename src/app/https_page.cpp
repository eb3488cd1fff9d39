/*
 * Fetches one https page as a blocking call: a local event loop runs until Qt's asynchronous reply
 * has finished, and an address with another scheme is refused before anything is sent.
 */
#include "app/https_page.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

namespace zet::app {

std::optional<std::string> FetchHttpsPage(const QString& url, int timeoutMs, std::size_t maxBytes) {
  const QUrl address(url);
  if (!address.isValid() || address.scheme() != "https") return std::nullopt;
  QNetworkAccessManager manager;
  QNetworkRequest request(address);
  request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                       QNetworkRequest::NoLessSafeRedirectPolicy);
  request.setTransferTimeout(timeoutMs);
  QNetworkReply* reply = manager.get(request);
  bool oversized = false;
  QObject::connect(reply, &QNetworkReply::downloadProgress, reply,
                   [reply, maxBytes, &oversized](qint64 received, qint64) {
                     // The limit is checked while data arrive; abort() finishes the reply with an
                     // error, which also ends the loop below.
                     if (static_cast<std::size_t>(received) > maxBytes) {
                       oversized = true;
                       reply->abort();
                     }
                   });
  QEventLoop loop;
  QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
  // If the reply had already finished, its signal would be past and the loop would have nothing
  // left to end it.
  if (!reply->isFinished()) loop.exec(QEventLoop::ExcludeUserInputEvents);
  std::optional<std::string> page;
  if (!oversized && reply->error() == QNetworkReply::NoError) page = reply->readAll().toStdString();
  reply->deleteLater();
  return page;
}

}  // namespace zet::app
