#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace shell {

class ObservableText;

// Shows the debug log as it was when the dialog was opened, in a 301 x 400 card over the
// top-level application screen. Clear empties the log itself and leaves the copy on screen;
// Close takes the dialog away. One instance, kept for the life of the process.
class DebugDialog final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DebugDialog)

public:
    static constexpr int WIDTH = 301;
    static constexpr int HEIGHT = 400;
    static inline const QString TA_TEXT = QStringLiteral("taText");

    // Shows the log's text of this moment and returns at once; the callback is not used.
    // Returns nullptr when no widgets can be shown (no QApplication).
    static DebugDialog* showDialog(const std::function<void()>& callback = {});
    // Takes the dialog off screen and lifts its cover; the instance is kept.
    static void closeDialog();
    // The one instance, or nullptr before the first showing.
    static DebugDialog* dialog();

    // The copy of the log that the text area shows.
    QString taText() const;
    void setTaText(const QString& text);
    // Sends "propertyChange" for TA_TEXT.
    ObservableText* taTextProperty() const { return m_taText; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    DebugDialog();
    void init();
    void clearButton_clickHandler();
    void closeButton_clickHandler();

    static inline QPointer<DebugDialog> s_dialog;

    ObservableText* m_taText = nullptr;
    QLabel* m_label = nullptr;
    QPlainTextEdit* textArea = nullptr;
    QPushButton* m_clearButton = nullptr;
    QPushButton* m_closeButton = nullptr;
};

} // namespace shell
