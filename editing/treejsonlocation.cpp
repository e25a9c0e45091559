// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

#include "treejsonlocation_p.h"

#include <QtCore/qurl.h>

namespace Pl {

// Resolves a location from QML to a name for QFile, choosing the route by the variant's exact
// type. fileName() hands a QUrl straight to urlFileName(), and a string only when looksLikeUrl()
// accepts it; other non-empty strings pass through unchanged. On failure problem holds the reason,
// and fileName may already have been overwritten, so its content counts only when the result is
// true.
static bool urlFileName(const QUrl &url, QString *fileName, QString *problem)
{
    // qrc:/a/b.json becomes :/a/b.json, the form QFile opens; a qrc url with an authority falls
    // through to the refusal.
    if (url.isLocalFile()) {
        *fileName = url.toLocalFile();
    } else if (url.scheme().compare(QLatin1String("qrc"), Qt::CaseInsensitive) == 0 && url.authority().isEmpty()) {
        *fileName = QLatin1Char(':') + url.path();
    } else if (url.scheme().isEmpty() && url.authority().isEmpty()) {
        // A relative url is a relative path.
        *fileName = url.path(QUrl::FullyDecoded);
    } else {
        *problem = QStringLiteral("%1 is no local file or resource").arg(url.toString());
        return false;
    }
    // An empty url gets this far as an empty relative path, and a bare "qrc:" as ":".
    if (fileName->isEmpty() || *fileName == QLatin1String(":")) {
        *problem = QStringLiteral("%1 names no file").arg(url.toString());
        return false;
    }
    return true;
}

// Whether text begins with a URL scheme of two letters or more followed by
// ":" (a single letter is a drive on Windows).
static bool looksLikeUrl(const QString &text)
{
    if (text.startsWith(QLatin1String("file:"), Qt::CaseInsensitive)
        || text.startsWith(QLatin1String("qrc:"), Qt::CaseInsensitive)) {
        return true;
    }
    const qsizetype colon = text.indexOf(QLatin1String("://"));
    if (colon < 2)
        return false;
    for (qsizetype i = 0; i < colon; ++i) {
        const QChar c = text.at(i);
        const bool letter = (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
        if (!letter && (i == 0 || !(c.isDigit() || c == QLatin1Char('+') || c == QLatin1Char('-') || c == QLatin1Char('.'))))
            return false;
    }
    return true;
}

bool TreeJsonLocation::fileName(const QVariant &location, QString *fileName, QString *problem)
{
    if (location.metaType() == QMetaType::fromType<QUrl>())
        return urlFileName(location.toUrl(), fileName, problem);
    if (location.metaType() != QMetaType::fromType<QString>()) {
        *problem = QStringLiteral("no file named: give a path or a url, not %1")
                           .arg(location.isValid() ? QString::fromLatin1(location.metaType().name()) : QStringLiteral("undefined"));
        return false;
    }
    const QString text = location.toString();
    if (text.isEmpty()) {
        *problem = QStringLiteral("no file named: the name is empty");
        return false;
    }
    if (looksLikeUrl(text))
        return urlFileName(QUrl(text), fileName, problem);
    *fileName = text;
    return true;
}

} // namespace Pl
