/*
 * Downloads the excluded-keyword list and drops tutorial records whose title holds one of its
 * keywords. fetchKeywords() sends the request and returns; the reply comes back through the
 * request's result signal to keywordsResult(), which has readKeywords() parse it and swaps in the
 * new list only when that succeeds. filterTutorials() and containsKeyword() work with whatever
 * list is held at the time of the call.
 */
#include "browse/FilterUtil.h"

#include "platform/net/HttpRequest.h"
#include "shell/Config.h"

#include <QJsonObject>
#include <QXmlStreamReader>

namespace browse {

namespace {

std::unique_ptr<FilterUtil>& instanceSlot()
{
    // Made at the first use and shared by getInstance() and setInstance(). After
    // setInstance(nullptr) the next getInstance() fills it again; references handed out before a
    // replacement are dead.
    static std::unique_ptr<FilterUtil> instance;
    return instance;
}

} // namespace

FilterUtil::FilterUtil(QObject* parent)
    : QObject(parent), m_request(new platform::net::HttpRequest(this))
{
    m_request->setMethod(platform::net::HttpRequest::Method::Get);
    m_request->setMaxReplyBytes(MAX_LIST_BYTES);
    connect(m_request, &platform::net::HttpRequest::result, this, &FilterUtil::keywordsResult);
    // A fault leaves the list as it was: filtering stays off, or keeps the list it had.
}

FilterUtil::~FilterUtil() = default;

FilterUtil& FilterUtil::getInstance()
{
    std::unique_ptr<FilterUtil>& slot = instanceSlot();
    if (!slot) {
        slot = std::make_unique<FilterUtil>();
    }
    return *slot;
}

void FilterUtil::setInstance(std::unique_ptr<FilterUtil> filter)
{
    instanceSlot() = std::move(filter);
}

void FilterUtil::fetchKeywords()
{
    m_request->setUrl(QUrl(shell::Config::EXCLUDED_KEYWORDS_URL()));
    m_request->send();
}

void FilterUtil::keywordsResult(const QString& text)
{
    std::optional<QStringList> keywords = readKeywords(text);
    if (!keywords) {
        return; // not XML: a fault like any other
    }
    // A well-formed document without keywords gives an empty list, not none, and so replaces the
    // held one.
    m_excludedKeywords = std::move(keywords);
    emit keywordsChanged();
}

std::optional<QStringList> FilterUtil::readKeywords(const QString& document)
{
    QXmlStreamReader xml(document);
    if (!xml.readNextStartElement()) {
        return std::nullopt;
    }
    QStringList keywords;
    // Both branches consume the child up to its end tag, so the loop stays at the level of the
    // root's children and ends at the root's end tag or at an error.
    while (xml.readNextStartElement()) {
        if (xml.name() == QLatin1String("keyword") && xml.namespaceUri().isEmpty()) {
            keywords
                << xml.readElementText(QXmlStreamReader::IncludeChildElements).trimmed().toLower();
        } else {
            xml.skipCurrentElement();
        }
    }
    // The rest must be well-formed too: a truncated or doubled document is no list.
    while (!xml.atEnd()) {
        xml.readNext();
    }
    if (xml.hasError()) {
        return std::nullopt;
    }
    return keywords;
}

QJsonArray FilterUtil::filterTutorials(const QJsonArray& items) const
{
    if (!m_excludedKeywords) {
        return items;
    }
    static const QString title = QStringLiteral("title");
    QJsonArray kept;
    for (const QJsonValue& item : items) {
        const QJsonValue itemTitle = item.toObject().value(title);
        if (!itemTitle.isString() || !containsKeyword(itemTitle.toString())) {
            kept.append(item);
        }
    }
    return kept;
}

bool FilterUtil::containsKeyword(const QString& title) const
{
    if (!m_excludedKeywords) {
        return false;
    }
    // Only the title is lowered here, as readKeywords() stored the keywords in lower case.
    const QString lower = title.toLower();
    for (const QString& keyword : *m_excludedKeywords) {
        if (lower.contains(keyword)) {
            return true;
        }
    }
    return false;
}

} // namespace browse
