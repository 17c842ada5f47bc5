#pragma once

#include "catalogue/RecordField.h"
#include "platform/ui/View.h"

#include <QHash>
#include <QString>

#include <functional>
#include <optional>

namespace catalogue {
class CallResponder;
class Quillomere;
class TokenRequest;
struct ServiceResult;
} // namespace catalogue
namespace platform::ui {
class BusyIndicator;
class List;
class ListModel;
} // namespace platform::ui

namespace browse {

// The category side menu, the one view of the side navigator. Its first load (asking a token
// first when none is held) lists the catalogue's categories behind an "ALL" entry, each with
// the icon its id selects, and highlights the one Config holds. A tap on a category other than
// the one it last passed on stores that id in Config and hands the row to the application's
// categoryChanged. Once loaded, it keeps its categories for the run; it shows no message of
// its own.
class SideMenuView final : public platform::ui::View {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SideMenuView)

public:
    static inline const QString iconsPath = QStringLiteral("assets/icons/");
    static inline const QString ALL_NAME = QStringLiteral("ALL");
    // category_id -> file name under iconsPath.
    static const QHash<QString, QString>& iconTable();
    // Whether a record of a categories reply gets a row: one with a name. An item of the reply
    // that is no object arrives as a record without any field, whose row would stand blank.
    static bool isListed(const catalogue::Output& record);

    explicit SideMenuView(QWidget* parent = nullptr);
    ~SideMenuView() override;

    void initSideMenu();
    void getCategories();

    // None until the first categories result; then ALL followed by the reply's categories.
    const catalogue::OutputListPtr& categories() const { return m_categories; }
    const std::optional<QString>& lastSelectedCategoryId() const
    {
        return m_lastSelectedCategoryId;
    }

    platform::ui::BusyIndicator* busyIndicator() const { return m_busyIndicator; }
    platform::ui::List* categoriesList() const { return m_categoriesList; }
    catalogue::Quillomere& quilloMere() const { return *m_quilloMere; }
    catalogue::CallResponder& getCategoriesResult() const { return *m_getCategoriesResult; }
    catalogue::TokenRequest& getTokenService() const { return *m_getTokenService; }

signals:
    // A categories result has been listed.
    void categoriesChanged();

protected:
    void getToken(std::function<void()> continuation);
    void tokenFault();
    void getCategoriesResult_resultHandler(const catalogue::ServiceResult& result);
    void getCategoriesResult_faultHandler();
    void categoriesList_clickHandler();
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void attachIcon(catalogue::Output& record) const;
    void layoutChildren();

    platform::ui::BusyIndicator* m_busyIndicator;
    platform::ui::List* m_categoriesList;
    platform::ui::ListModel* m_categoriesModel;
    catalogue::Quillomere* m_quilloMere;
    catalogue::CallResponder* m_getCategoriesResult;
    catalogue::TokenRequest* m_getTokenService;
    catalogue::OutputListPtr m_categories;
    bool m_categoriesOnTheirWay = false;
    std::optional<QString> m_lastSelectedCategoryId;
};

} // namespace browse
