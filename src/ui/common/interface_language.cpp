/*
 * Keeps the interface language in a file-level variable and swaps Qt's own translation catalogue
 * to match it. use_interface_language records the language first and drops any installed
 * translator. It then installs a new one only after it has loaded the file named by
 * qt_catalogue_file. The static unique_ptr behind installed() owns the translator.
 */
#include "ui/common/interface_language.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QTranslator>
#include <memory>

namespace pixora::ui {

namespace {

language current = language::cn;

// The catalogue now installed; replaced on every change of language.
std::unique_ptr<QTranslator>& installed() {
    static std::unique_ptr<QTranslator> t;
    return t;
}

QString catalogue_name(language l) {
    switch (l) {
        case language::cn:
            return QStringLiteral("qtbase_zh_CN");
        case language::big:
            return QStringLiteral("qtbase_zh_TW");
        case language::en:
            break;
    }
    return {};
}

}  // namespace

language interface_language() {
    return current;
}

QString qt_catalogue_file(language l) {
    const QString name = catalogue_name(l);
    if (name.isEmpty()) {
        return {};
    }
    return QDir(QLibraryInfo::path(QLibraryInfo::TranslationsPath)).filePath(name + ".qm");
}

bool use_interface_language(language l) {
    current = l;
    std::unique_ptr<QTranslator>& old = installed();
    if (old != nullptr) {
        // Removed from Qt before reset, so the application never holds a pointer to a destroyed
        // translator.
        QCoreApplication::removeTranslator(old.get());
        old.reset();
    }
    const QString file = qt_catalogue_file(l);
    if (file.isEmpty()) {
        return true;
    }
    auto next = std::make_unique<QTranslator>();
    // On failure the old catalogue is already gone, so Qt's texts fall back to English while
    // current keeps the new language.
    if (!next->load(file)) {
        return false;
    }
    QCoreApplication::installTranslator(next.get());
    old = std::move(next);
    return true;
}

}  // namespace pixora::ui
