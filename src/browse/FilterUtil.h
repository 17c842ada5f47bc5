#pragma once

#include <QJsonArray>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace platform::net {
class HttpRequest;
}

namespace browse {

// The excluded-keyword list of keyword searches on iOS: words and phrases, lower-cased, that
// the maker publishes as "excluded-keywords.xml" (the `keyword` children of the document's
// root). It is fetched once per run and kept in memory only; until it has arrived, and for
// good when the fetch fails, nothing is filtered. A title is excluded when it holds one of the
// words anywhere, whatever the case ("cat" excludes "CAT SKETCH" and "Concatenate").
class FilterUtil final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FilterUtil)

public:
    // The list document is small; anything larger is no list.
    static constexpr qint64 MAX_LIST_BYTES = 1024 * 1024;

    explicit FilterUtil(QObject* parent = nullptr);
    ~FilterUtil() override;

    // The one instance, made at the first call; making it does nothing else.
    static FilterUtil& getInstance();
    // Replaces the one instance (tests); nullptr drops it.
    static void setInstance(std::unique_ptr<FilterUtil> filter);

    // None while no list has arrived.
    const std::optional<QStringList>& excludedKeywords() const { return m_excludedKeywords; }

    // Sends one GET of the list's address (Config's EXCLUDED_KEYWORDS_URL) and returns at once.
    // A reply replaces the list whole; a fault (network, HTTP status, not XML) keeps what was
    // held, silently, and nothing is retried.
    void fetchKeywords();

    // Tutorial records as a reply lists them. Without a list: items itself. Otherwise a new
    // array of the items, in order, whose `title` holds no keyword; an item without a text
    // title passes.
    QJsonArray filterTutorials(const QJsonArray& items) const;
    bool containsKeyword(const QString& title) const;

    // The keywords of a list document, lower-cased and trimmed, in document order; none when
    // the text is not well-formed XML.
    static std::optional<QStringList> readKeywords(const QString& document);

signals:
    // A reply was read and replaced the list (tests wait for it).
    void keywordsChanged();

private:
    void keywordsResult(const QString& text);

    platform::net::HttpRequest* m_request;
    std::optional<QStringList> m_excludedKeywords;
};

} // namespace browse
