/*
 * Draws one row of a category list and keeps its look in step with the record bound to it.
 * dataChanged() binds a record, fills in its name and icon and listens for its changes;
 * showSelected() then switches between the plain and the highlighted look. resizeEvent() places
 * the child labels, which lie over the background that paintEvent() fills. The highlight follows
 * the record's own flag, not the list's selection.
 */
#include "browse/CategoryItemRenderer.h"

#include "browse/BrowseLook.h"
#include "catalogue/Output.h"
#include "platform/device/Runtime.h"

#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPixmapCache>

namespace browse {

namespace {

constexpr int MARGIN = 12;
constexpr int ARROW_SIZE = 20;

} // namespace

CategoryItemRenderer::CategoryItemRenderer(QWidget* parent)
    : ItemRenderer(parent), m_selectedBg(new QLabel(this)), m_iconImage(new QLabel(this)),
      m_nameLabel(BrowseLook::makeLabel(17, true, QColor(Qt::white), this)),
      m_arrow(new QLabel(this)), m_arrowSelected(new QLabel(this))
{
    // The labels cover the row, so they let mouse events through to the row widget itself.
    for (QLabel* child : {m_selectedBg, m_iconImage, m_nameLabel, m_arrow, m_arrowSelected}) {
        child->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    m_selectedBg->setObjectName(QStringLiteral("selectedBg"));
    m_selectedBg->setAttribute(Qt::WA_StyledBackground);
    m_selectedBg->setStyleSheet(
        QStringLiteral("#selectedBg { background: %1;"
                       " border-left: 5px solid %2; }")
            .arg(BrowseLook::MENU_SELECTED.name(), shell::Palette::sun.name()));
    m_selectedBg->hide();
    m_iconImage->setScaledContents(true);
    m_arrow->setPixmap(
        BrowseLook::icon(BrowseLook::Icon::Arrow, ARROW_SIZE, QColor(0x9d, 0xb7, 0xd8)));
    m_arrowSelected->setPixmap(
        BrowseLook::icon(BrowseLook::Icon::ArrowSelected, ARROW_SIZE, QColor(Qt::white)));
    m_arrowSelected->hide();
}

CategoryItemRenderer::~CategoryItemRenderer()
{
    // Cut by hand because a record may outlive its row, and a late change must not reach
    // showSelected() while the row is being torn down.
    disconnect(m_recordConnection);
}

void CategoryItemRenderer::dataChanged()
{
    // The row may be bound to another record by now; the former one must no longer switch its
    // highlight.
    disconnect(m_recordConnection);
    m_record = data().value<catalogue::OutputPtr>();
    if (!m_record) {
        m_selectedBg->hide();
        m_iconImage->clear();
        m_nameLabel->clear();
        return;
    }
    m_recordConnection = connect(m_record.get(), &catalogue::Output::propertyChange, this,
                                 [this](const platform::core::PropertyChangeEvent& event) {
                                     if (event.property == QLatin1String("selected")) {
                                         showSelected();
                                     }
                                 });
    BrowseLook::setElidedText(m_nameLabel, m_record->name().value_or(QString()));
    const QString icon = m_record->icon().value_or(QString());
    if (icon.isEmpty()) {
        m_iconImage->clear();
    } else {
        // Rows are rebound often; each icon file is read once.
        QPixmap picture;
        if (!QPixmapCache::find(icon, &picture)) {
            picture.load(platform::device::Runtime::instance().applicationFile(icon));
            QPixmapCache::insert(icon, picture);
        }
        m_iconImage->setPixmap(picture);
    }
    showSelected();
}

void CategoryItemRenderer::showSelected()
{
    // A row without a record counts as not selected.
    const bool selected = m_record && m_record->selected();
    m_selectedBg->setVisible(selected);
    m_arrow->setVisible(!selected);
    m_arrowSelected->setVisible(selected);
}

void CategoryItemRenderer::resizeEvent(QResizeEvent*)
{
    const int w = width();
    const int h = height();
    m_selectedBg->setGeometry(0, 0, w, h);
    m_iconImage->setGeometry(MARGIN, (h - ICON_SIZE) / 2, ICON_SIZE, ICON_SIZE);
    const int textX = MARGIN + ICON_SIZE + 12;
    // With w = 240 the text starts at 56 and gets 240 - 56 - 20 - 24 = 140 pixels, ending 12
    // before the arrow at 208. A very narrow row gives 0, not a negative width.
    m_nameLabel->setGeometry(textX, 0, std::max(0, w - textX - ARROW_SIZE - 2 * MARGIN), h);
    // The cut of the name depends on the label's width, so it is redone after each resize.
    BrowseLook::elide(m_nameLabel);
    for (QLabel* arrow : {m_arrow, m_arrowSelected}) {
        arrow->setGeometry(w - MARGIN - ARROW_SIZE, (h - ARROW_SIZE) / 2, ARROW_SIZE, ARROW_SIZE);
    }
}

void CategoryItemRenderer::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), BrowseLook::MENU_BACKGROUND);
    painter.fillRect(QRect(0, height() - 1, width(), 1), BrowseLook::MENU_LINE);
}

} // namespace browse
