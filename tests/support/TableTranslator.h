#pragma once

// A few of the program's texts (context "Yomira") in another language, installed while the
// object lives: texts in the user's language without a compiled catalogue.
//
//   const yomira::test::TableTranslator japanese({ { "Startup set", u"起動時のセット"_s } });

#include <initializer_list>
#include <utility>

#include <QCoreApplication>
#include <QHash>
#include <QString>
#include <QTranslator>

namespace yomira::test {

class TableTranslator final : public QTranslator {
public:
    explicit TableTranslator(std::initializer_list<std::pair<const char*, QString>> table)
    {
        for (const auto& [english, translated] : table)
            mTable.insert(QString::fromUtf8(english), translated);
        QCoreApplication::installTranslator(this);
    }
    ~TableTranslator() override { QCoreApplication::removeTranslator(this); }
    TableTranslator(const TableTranslator&) = delete;
    TableTranslator& operator=(const TableTranslator&) = delete;

    QString translate(const char* context, const char* source, const char*, int) const override
    {
        if (QLatin1String(context) != QLatin1String("Yomira"))
            return {};
        return mTable.value(QString::fromUtf8(source));
    }
    bool isEmpty() const override { return false; }

private:
    QHash<QString, QString> mTable;
};

} // namespace yomira::test
