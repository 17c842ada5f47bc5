/*
 * Loads the category list once and turns taps on it into a change of category. A load passes
 * through an optional token request, then the categories call, and ends in the result handler or
 * one of two fault handlers. Each of these endings clears the flag that holds back a second
 * request, so a failed load can be started again. The records built from the reply are shared
 * between the kept category list and the rows of the list widget, and a tap marks the selection on
 * those same records.
 */
#include "browse/SideMenuView.h"

#include "browse/BrowseLook.h"
#include "browse/CategoryItemRenderer.h"
#include "browse/SideMenuApplication.h"
#include "catalogue/CallResponder.h"
#include "catalogue/CatalogueApi.h"
#include "catalogue/Output.h"
#include "catalogue/OutputList.h"
#include "catalogue/Quillomere.h"
#include "catalogue/TokenRequest.h"
#include "platform/ui/ActionBar.h"
#include "platform/ui/BusyIndicator.h"
#include "platform/ui/List.h"
#include "platform/ui/ListModel.h"
#include "shell/Config.h"

#include <QEvent>
#include <QPainter>

namespace browse {

using shell::Config;

const QHash<QString, QString>& SideMenuView::iconTable()
{
    // Built at the first call and kept, so callers may hold the reference and iterators into it.
    static const QHash<QString, QString> table{
        {QStringLiteral("7"), QStringLiteral("manga-icon.png")},
        {QStringLiteral("8"), QStringLiteral("cartoons-icon.png")},
        {QStringLiteral("9"), QStringLiteral("animals-icon.png")},
        {QStringLiteral("10"), QStringLiteral("fantasy-icon.png")},
        {QStringLiteral("11"), QStringLiteral("abstract-icon.png")},
        {QStringLiteral("12"), QStringLiteral("funny-icon.png")},
        {QStringLiteral("13"), QStringLiteral("grafitti-icon.png")},
        {QStringLiteral("14"), QStringLiteral("landscape-icon.png")},
        {QStringLiteral("15"), QStringLiteral("people-icon.png")},
        {QStringLiteral("16"), QStringLiteral("still-life-icon.png")},
        {catalogue::CatalogueApi::ALL_CATEGORY_ID, QStringLiteral("all-icon.png")},
    };
    return table;
}

// A name made of spaces alone counts as no name, because it is trimmed before the test.
bool SideMenuView::isListed(const catalogue::Output& record)
{
    return !record.name().value_or(QString()).trimmed().isEmpty();
}

SideMenuView::SideMenuView(QWidget* parent)
    : View(parent), m_busyIndicator(new platform::ui::BusyIndicator(content())),
      m_categoriesList(new platform::ui::List(content())),
      m_categoriesModel(new platform::ui::ListModel(this)),
      m_quilloMere(new catalogue::Quillomere(this)),
      m_getCategoriesResult(new catalogue::CallResponder(this)),
      m_getTokenService(new catalogue::TokenRequest(Config::getInstance(), this))
{
    setObjectName(QStringLiteral("SideMenuView"));
    setActionBarVisible(false);
    m_busyIndicator->setColor(Qt::white);
    m_busyIndicator->hide();
    // The indicator is created before the list, and Qt stacks later siblings higher, so without
    // this the list would cover it.
    m_busyIndicator->raise();
    m_categoriesList->setRowHeight(CategoryItemRenderer::ROW_HEIGHT);
    m_categoriesList->setItemRendererFactory(
        [](QWidget* parent) { return new CategoryItemRenderer(parent); });
    m_categoriesList->setBusyItemTest([](const QVariant&) { return false; });
    BrowseLook::setBackground(m_categoriesList->viewport(), BrowseLook::MENU_BACKGROUND);
    m_categoriesList->setDataProvider(m_categoriesModel);
    connect(m_categoriesList, &platform::ui::List::clicked, this,
            &SideMenuView::categoriesList_clickHandler);
    connect(m_getCategoriesResult, &catalogue::CallResponder::result, this,
            &SideMenuView::getCategoriesResult_resultHandler);
    connect(m_getCategoriesResult, &catalogue::CallResponder::fault, this,
            &SideMenuView::getCategoriesResult_faultHandler);
    connect(m_getTokenService, &catalogue::TokenRequest::tokenFault, this,
            &SideMenuView::tokenFault);
    // The children are placed by the size of the content widget, not of the view, so its resize
    // events are watched.
    content()->installEventFilter(this);
}

SideMenuView::~SideMenuView() = default;

// Does nothing once a list is held. An empty stored token is treated like a missing one: both go
// through getToken first, with getCategories as the continuation.
void SideMenuView::initSideMenu()
{
    // Asked again while the categories are on their way, it waits for them rather than send
    // another request.
    if (m_categories || m_categoriesOnTheirWay) {
        return;
    }
    // Set before either path starts, so that a further call during the token request is held back
    // as well.
    m_categoriesOnTheirWay = true;
    const auto& token = Config::getInstance().apiToken();
    if (token && !token->isEmpty()) {
        getCategories();
        return;
    }
    getToken([this] { getCategories(); });
}

void SideMenuView::getToken(std::function<void()> continuation)
{
    m_busyIndicator->show();
    m_getTokenService->getToken(std::move(continuation));
}

// The continuation has not led to a categories call here, so this handler has to clear the flag
// itself; otherwise initSideMenu would return early from then on.
void SideMenuView::tokenFault()
{
    m_categoriesOnTheirWay = false;
    m_busyIndicator->hide();
}

// Reads the token from Config at the moment of the call, so a token obtained just before is the
// one sent. The responder passes the outcome to the result or fault handler.
void SideMenuView::getCategories()
{
    m_getCategoriesResult->setToken(
        m_quilloMere->getCategories(catalogue::CatalogueApi::GET_CATEGORIES,
                                    Config::getInstance().apiToken().value_or(QString())));
}

// Builds the new list completely before publishing it. A reply with category 7, a nameless record
// and category 9 gives the rows ALL, 7, 9. A reply without output gives ALL alone, which also
// counts as loaded.
void SideMenuView::getCategoriesResult_resultHandler(const catalogue::ServiceResult& result)
{
    m_categoriesOnTheirWay = false;
    m_busyIndicator->hide();
    auto categories = std::make_shared<catalogue::OutputList>();
    if (result.apiResponse && result.apiResponse->output()) {
        for (const catalogue::OutputPtr& record : result.apiResponse->output()->source()) {
            if (record && isListed(*record)) {
                categories->addItem(record);
            }
        }
    }
    auto all = std::make_shared<catalogue::Output>();
    all->setCategory_id(catalogue::CatalogueApi::ALL_CATEGORY_ID);
    all->setName(ALL_NAME);
    // ALL goes in before the icon and selection loops, so it gets its icon and can be the
    // highlighted row like the others.
    categories->addItemAt(all, 0);
    for (const catalogue::OutputPtr& record : categories->source()) {
        attachIcon(*record);
    }
    // The first record with the stored id is marked. A record without an id matches no string, not
    // even an empty one.
    const QString selectedId = Config::getInstance().selectedCategoryId();
    for (const catalogue::OutputPtr& record : categories->source()) {
        if (record->category_id() == selectedId) {
            record->setSelected(true);
            break;
        }
    }
    m_categories = categories;
    QVariantList rows;
    for (const catalogue::OutputPtr& record : categories->source()) {
        // The row holds the shared pointer, so a later setSelected on the record in m_categories
        // changes the object the row shows.
        rows << QVariant::fromValue(record);
    }
    m_categoriesModel->setItems(rows);
    // Comes last, so that listeners find both categories() and the rows up to date.
    emit categoriesChanged();
}

void SideMenuView::getCategoriesResult_faultHandler()
{
    m_categoriesOnTheirWay = false;
    m_busyIndicator->hide();
}

// Id "7" gives "assets/icons/manga-icon.png". A record whose id is not in the table keeps the icon
// value it came with.
void SideMenuView::attachIcon(catalogue::Output& record) const
{
    const auto file = iconTable().constFind(record.category_id().value_or(QString()));
    if (file != iconTable().constEnd()) {
        record.setIcon(iconsPath + *file);
    }
}

// Moves the highlight first, then decides whether the tap is a change. The comparison is with the
// last tapped id, not with Config's, so the first tap on the category highlighted at loading is
// still passed on.
void SideMenuView::categoriesList_clickHandler()
{
    const auto tapped = m_categoriesList->selectedItem().value<catalogue::OutputPtr>();
    if (!tapped || !m_categories) {
        return;
    }
    std::optional<QString> id;
    for (const catalogue::OutputPtr& record : m_categories->source()) {
        const bool match = record->category_id() == tapped->category_id();
        record->setSelected(match);
        if (match) {
            id = record->category_id();
        }
    }
    if (id == m_lastSelectedCategoryId) {
        return;
    }
    // Config first: categoryChanged reads the id from it.
    Config::getInstance().setSelectedCategoryId(id.value_or(QString()));
    // Remembered even when no application is registered, so a repeated tap on the same category is
    // not passed on later either.
    m_lastSelectedCategoryId = id;
    if (auto* application = SideMenuApplication::instance()) {
        application->categoryChanged(tapped);
    }
}

// The event is only observed: it goes on to the base class, whose answer is returned.
bool SideMenuView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == content() && event->type() == QEvent::Resize) {
        layoutChildren();
    }
    return View::eventFilter(watched, event);
}

void SideMenuView::layoutChildren()
{
    const QRect area = content()->rect();
    m_categoriesList->setGeometry(area);
    const QSize busy = m_busyIndicator->sizeHint();
    // Centred across the width at a fixed 60 from the top: an indicator 40 wide in a content area
    // of 320 starts at x = 140.
    m_busyIndicator->setGeometry((area.width() - busy.width()) / 2, 60, busy.width(),
                                 busy.height());
}

void SideMenuView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The same colour as the list's viewport, so the parts the list does not cover look continuous
    // with it.
    painter.fillRect(rect(), BrowseLook::MENU_BACKGROUND);
}

} // namespace browse
