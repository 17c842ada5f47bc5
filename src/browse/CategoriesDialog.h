#pragma once

#include "catalogue/RecordField.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

namespace catalogue {
class CallResponder;
class Quillomere;
struct ServiceResult;
} // namespace catalogue
namespace platform::ui {
class BusyIndicator;
class List;
class ListModel;
} // namespace platform::ui

namespace browse {

// A modal pop-up listing the catalogue's categories, "ALL" first. Each new pop-up loads the
// list once through its own service client with whatever token Config holds (none is asked
// for); choosing a category in it does nothing: Config is not changed and the done handler it
// keeps never runs. closeDialog drops the pop-up, so the next showDialog loads afresh.
// Nothing in the app opens it; categories are chosen in the side menu.
class CategoriesDialog final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CategoriesDialog)

public:
    static constexpr int WIDTH = 320;
    static constexpr int HEIGHT = 460;
    static inline const QString GET_CATEGORIES = QStringLiteral("drawings.getCategories");
    static inline const QString ALL_ID = QStringLiteral("-1");
    static inline const QString ALL_NAME = QStringLiteral("ALL");

    // Builds the pop-up when there is none and loads it, keeps doneHandler, and shows it modal
    // over the top-level application screen where it stands (not centred). While one is open
    // only the handler changes. Returns nullptr when no widgets can be shown.
    static CategoriesDialog* showDialog(const std::function<void()>& doneHandler);
    // Removes the pop-up and drops it.
    static void closeDialog();
    // The pop-up, or nullptr.
    static CategoriesDialog* dialog();

    // The reply's own collection with the ALL entry first; none before the first result.
    const catalogue::OutputListPtr& categories() const { return m_categories; }
    bool isLoading() const;
    const std::function<void()>& doneHandler() const { return m_doneHandler; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    CategoriesDialog();
    void load();
    void getCategoriesResult_resultHandler(const catalogue::ServiceResult& result);
    void getCategoriesResult_faultHandler(const QString& message);
    void showCategories();

    static inline QPointer<CategoriesDialog> s_dialog;

    std::function<void()> m_doneHandler;
    catalogue::Quillomere* quilloMere;
    catalogue::CallResponder* getCategoriesResult;
    catalogue::OutputListPtr m_categories;
    platform::ui::BusyIndicator* busyIndicator = nullptr;
    platform::ui::List* categoriesList = nullptr;
    platform::ui::ListModel* m_rows = nullptr;
};

} // namespace browse
