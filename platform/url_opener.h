#pragma once

#include <QObject>
#include <QStringList>
#include <QUrl>
#include <functional>

// Opens addresses in the user's browser or file manager. Only http/https addresses are
// opened, plus file addresses inside folders the program itself owns.
class UrlOpener : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    static bool isWebAddress(const QUrl &url);
    // Opens a web page; anything but a web page gives false.
    bool openWebPage(const QUrl &url);
    bool isAllowed(const QUrl &url) const;
    void allowFolder(const QString &folder);

    // Returns false when the address is refused or the system could not open it.
    Q_INVOKABLE bool open(const QUrl &url);

    // Tests replace the system call to see what would be opened.
    void setOpenFunction(std::function<bool(const QUrl &)> fn) { m_open = std::move(fn); }

Q_SIGNALS:
    void opened(const QUrl &url);

private:
    QStringList m_folders;
    std::function<bool(const QUrl &)> m_open;
};
