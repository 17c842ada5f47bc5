/*
 * Shows the list of categories in a single shared pop-up. showDialog() creates it and starts the
 * service call; the reply arrives through getCategoriesResult, is filtered, gets the "all" entry
 * in front and is copied into the list's model. The busy indicator is shown for the length of the
 * call and doubles as the loading state. Closing forgets the shared pointer, so the next
 * showDialog() builds a new dialog and loads again.
 */
#include "browse/CategoriesDialog.h"

#include "browse/SideMenuView.h"

#include "catalogue/CallResponder.h"
#include "catalogue/Output.h"
#include "catalogue/OutputList.h"
#include "catalogue/Quillomere.h"
#include "catalogue/ServiceResult.h"
#include "platform/ui/BusyIndicator.h"
#include "platform/ui/ItemRenderer.h"
#include "platform/ui/List.h"
#include "platform/ui/ListModel.h"
#include "platform/ui/PopUpManager.h"
#include "platform/ui/TapGroup.h"
#include "shell/AppLook.h"
#include "shell/Config.h"
#include "shell/Dialogs.h"
#include "shell/Palette.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace browse {

using shell::Dialogs;

namespace {

const QString HEADER_TEXT = QStringLiteral("Categories");
const QString CLOSE_TEXT = QStringLiteral("Close");
constexpr int HEADER_HEIGHT = 52;
constexpr int ROW_HEIGHT = 44;
constexpr int CLOSE_SIZE = 32;
constexpr int CLOSE_HIT = 44;
const QColor ROW_LINE = shell::Palette::line;

// A category row: the record's name, plain; a row neither highlights nor reacts to a tap.
class CategoryRow final : public platform::ui::ItemRenderer {
public:
    explicit CategoryRow(QWidget* parent) : ItemRenderer(parent) { setFont(Dialogs::font(16)); }

    QSize sizeHint() const override { return QSize(CategoriesDialog::WIDTH, ROW_HEIGHT); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        // Data that holds no record yields a null pointer, and the row is then painted without
        // text.
        const auto record = data().value<catalogue::OutputPtr>();
        QPainter painter(this);
        painter.setPen(Dialogs::TEXT_COLOUR);
        painter.drawText(rect().adjusted(20, 0, -20, 0), Qt::AlignVCenter | Qt::AlignLeft,
                         record ? record->name().value_or(QString()) : QString());
        painter.setPen(QPen(ROW_LINE, 1));
        // One unit above the lower edge, since a line at height() would fall outside the row.
        painter.drawLine(16, height() - 1, width() - 16, height() - 1);
    }
};

// The close image: a cross in a ring, drawn here.
QPixmap closeImage()
{
    const qreal ratio = 2;
    QPixmap pixmap(int(CLOSE_SIZE * ratio), int(CLOSE_SIZE * ratio));
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::white, 2));
    painter.drawEllipse(QRectF(3, 3, CLOSE_SIZE - 6, CLOSE_SIZE - 6));
    painter.setPen(QPen(Qt::white, 2.4, Qt::SolidLine, Qt::RoundCap));
    // The cross runs from 11 to 21, centred on 16, the middle of the 32 unit image, and stays
    // inside the ring that spans 3 to 29.
    painter.drawLine(QPointF(11, 11), QPointF(21, 21));
    painter.drawLine(QPointF(11, 21), QPointF(21, 11));
    return pixmap;
}

// This entry is made here and not taken from the service; its fixed id is what tells it apart from
// a real category.
catalogue::OutputPtr allEntry()
{
    auto all = std::make_shared<catalogue::Output>();
    all->setCategory_id(CategoriesDialog::ALL_ID);
    all->setName(CategoriesDialog::ALL_NAME);
    return all;
}

} // namespace

CategoriesDialog::CategoriesDialog()
    : quilloMere(new catalogue::Quillomere(this)),
      getCategoriesResult(new catalogue::CallResponder(this))
{
    setObjectName(QStringLiteral("CategoriesDialog"));
    resize(WIDTH, HEIGHT);
    // Both outcomes are connected here, before load() can hand over a token. The constructor
    // itself starts no call.
    connect(getCategoriesResult, &catalogue::CallResponder::result, this,
            &CategoriesDialog::getCategoriesResult_resultHandler);
    connect(getCategoriesResult, &catalogue::CallResponder::fault, this,
            &CategoriesDialog::getCategoriesResult_faultHandler);
    // The container itself is fully transparent: what shows is its content's card.
    setAttribute(Qt::WA_TranslucentBackground);
    setStyleSheet(QStringLiteral("QLabel, QWidget#headerBox { background: transparent; }"));

    auto* header = new QLabel(HEADER_TEXT, this);
    header->setObjectName(QStringLiteral("headerLabel"));
    header->setTextFormat(Qt::PlainText);
    header->setFont(Dialogs::font(shell::AppLook::TITLE_SIZE, true));
    header->setStyleSheet(QStringLiteral("color: white;"));

    auto* close = new platform::ui::TapGroup(this);
    close->setObjectName(QStringLiteral("closeButton"));
    close->setAccessibleName(CLOSE_TEXT);
    // A finger's room around the smaller image.
    close->setFixedSize(CLOSE_HIT, CLOSE_HIT);
    auto* image = new QLabel(close);
    image->setPixmap(closeImage());
    // Centres the image in its hit area: (44 - 32) / 2 leaves 6 units on each side.
    image->setGeometry((CLOSE_HIT - CLOSE_SIZE) / 2, (CLOSE_HIT - CLOSE_SIZE) / 2, CLOSE_SIZE,
                       CLOSE_SIZE);
    close->passPointerThrough(image);
    connect(close, &QAbstractButton::clicked, this, [] { closeDialog(); });

    auto* headerBox = new QWidget(this);
    headerBox->setObjectName(QStringLiteral("headerBox"));
    headerBox->setFixedHeight(HEADER_HEIGHT);
    auto* top = new QHBoxLayout(headerBox);
    // The close image already has 6 units of room inside its hit area, so a right margin of 4 puts
    // it 10 from the edge of the box.
    top->setContentsMargins(20, 0, 4, 0);
    top->addWidget(header, 1);
    top->addWidget(close);

    m_rows = new platform::ui::ListModel(this);
    categoriesList = new platform::ui::List(this);
    categoriesList->setObjectName(QStringLiteral("categoriesList"));
    categoriesList->setFrameShape(QFrame::NoFrame);
    categoriesList->setItemRendererFactory(
        [](QWidget* parent) -> platform::ui::ItemRenderer* { return new CategoryRow(parent); });
    categoriesList->setRowHeight(ROW_HEIGHT);
    categoriesList->setDataProvider(m_rows);
    categoriesList->setStyleSheet(QStringLiteral("background: transparent;"));
    categoriesList->viewport()->setAutoFillBackground(false);

    // A child of the list but in no layout, so load() has to place it by hand.
    busyIndicator = new platform::ui::BusyIndicator(categoriesList);
    busyIndicator->setObjectName(QStringLiteral("busyIndicator"));
    busyIndicator->hide();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 0, 1, 12);
    layout->setSpacing(0);
    layout->addWidget(headerBox);
    layout->addWidget(categoriesList, 1);
}

// Returns null when no dialog can be shown now. While one is open, a further call returns that
// same dialog and only replaces its done handler, without a second request.
CategoriesDialog* CategoriesDialog::showDialog(const std::function<void()>& doneHandler)
{
    if (!Dialogs::canShow()) {
        return nullptr;
    }
    const bool created = !s_dialog;
    if (created) {
        s_dialog = new CategoriesDialog;
        Dialogs::deleteAtExit(s_dialog);
    }
    CategoriesDialog* dialog = s_dialog;
    dialog->m_doneHandler = doneHandler;
    if (created) {
        platform::ui::PopUpManager::addPopUp(dialog, nullptr, true);
        platform::ui::PopUpManager::bringToFront(dialog);
        // Comes after the pop-up has been added, because load() uses the list's width at that
        // moment to place the indicator.
        dialog->load();
    }
    return dialog;
}

void CategoriesDialog::closeDialog()
{
    if (!s_dialog) {
        return;
    }
    CategoriesDialog* dialog = s_dialog;
    // Cleared before the removal, so that code running during it already finds no open dialog.
    s_dialog = nullptr;
    Dialogs::remove(dialog);
    // Deferred, because the close button's click may be what led here; deleting at once would
    // destroy the button while its signal is still being delivered.
    dialog->deleteLater();
}

CategoriesDialog* CategoriesDialog::dialog()
{
    return s_dialog;
}

bool CategoriesDialog::isLoading() const
{
    // Tests the indicator's own flag. isVisible() would also be false whenever a parent is not
    // shown, even with a call under way.
    return !busyIndicator->isHidden();
}

void CategoriesDialog::load()
{
    // Centred across the list, 40 units from its top: an indicator 30 wide in a list 300 wide
    // starts at 135.
    const QSize side = busyIndicator->sizeHint();
    busyIndicator->setGeometry((categoriesList->width() - side.width()) / 2, 40, side.width(),
                               side.height());
    busyIndicator->show();
    // Without a stored API token the call still goes out, with an empty text in its place.
    getCategoriesResult->setToken(quilloMere->getCategories(
        GET_CATEGORIES, shell::Config::getInstance().apiToken().value_or(QString())));
}

void CategoriesDialog::getCategoriesResult_resultHandler(const catalogue::ServiceResult& result)
{
    busyIndicator->hide();
    // A result without a response or without output becomes an empty list, so the "all" entry is
    // still offered.
    catalogue::OutputListPtr output = result.apiResponse ? result.apiResponse->output() : nullptr;
    m_categories = output ? output : std::make_shared<catalogue::OutputList>();
    // The reply's own collection, without the records that would stand as blank rows.
    for (qsizetype i = m_categories->length() - 1; i >= 0; --i) {
        // Walking from the end keeps the indexes still to come valid: removing item 4 moves only
        // the items after it, which have been checked already.
        const catalogue::OutputPtr record = m_categories->getItemAt(i);
        if (!record || !SideMenuView::isListed(*record)) {
            m_categories->removeItemAt(i);
        }
    }
    // Added after the filter, so it is not subject to it, and before the connection below, so the
    // insertion triggers no refresh of its own.
    m_categories->addItemAt(allEntry(), 0);
    // Later changes to the collection refresh the rows. The unique connection keeps it to one
    // refresh per change should the same collection arrive twice.
    connect(m_categories.get(), &catalogue::OutputList::collectionChange, this,
            &CategoriesDialog::showCategories, Qt::UniqueConnection);
    showCategories();
}

void CategoriesDialog::getCategoriesResult_faultHandler(const QString&)
{
    // The rows stay as they were, so after a failed first load the list is empty, without even the
    // "all" entry.
    busyIndicator->hide();
}

void CategoriesDialog::showCategories()
{
    QVariantList rows;
    for (const catalogue::OutputPtr& record : m_categories->source()) {
        // Each row holds a shared pointer to its record, which keeps the record alive even if the
        // collection drops it.
        rows << QVariant::fromValue(record);
    }
    m_rows->setItems(rows);
}

void CategoriesDialog::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    Dialogs::paintCard(painter, rect());
    // Painted over the card; the header box above it is transparent, so this band is the ground
    // for the white title and cross.
    Dialogs::paintHeaderBand(painter, rect(), HEADER_HEIGHT);
}

} // namespace browse
