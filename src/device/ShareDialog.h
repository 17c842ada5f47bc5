#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

class QAbstractButton;
class QPushButton;

namespace services {

class ANESocial;

// The pop-up through which the user shares a tutorial's link: Twitter, mail and text message
// through the social-sharing extension, Facebook through the social network's client. While a
// mail or message composer is on screen the stage turns to portrait, and back to landscape
// when a composer finishes. No row closes the dialog: Cancel and Done do. One instance, kept
// for the life of the process and shown again with new arguments.
class ShareDialog final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ShareDialog)

public:
    static constexpr int WIDTH = 280;
    static constexpr int HEIGHT = 330;

    // Shows the dialog for shareMessage (the link) and tutorialTitle (the mail's subject) and
    // returns at once; doneHandler runs on Done. Returns nullptr when no widgets can be shown.
    static ShareDialog* showDialog(const QString& shareMessage,
                                   const std::function<void()>& doneHandler,
                                   const QString& tutorialTitle);
    // Takes the dialog off screen; the instance and its fields stay.
    static void closeDialog();
    // The one instance, or nullptr before the first showing.
    static ShareDialog* dialog();

    const QString& shareMessage() const { return m_shareMessage; }
    const QString& tutorialTitle() const { return m_tutorialTitle; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ShareDialog();
    void init();
    void socialStatusHandler(const QString& code, const QString& level);

    void onCancel();
    void onDone();
    void onTwitterShare();
    void onFacebookShare();
    void onEmailShare();
    void onMessageShare();

    static inline QPointer<ShareDialog> s_dialog;

    QString m_shareMessage;
    std::function<void()> m_doneHandler;
    QString m_tutorialTitle;
    ANESocial* m_social = nullptr;

    QPushButton* m_cancel = nullptr;
    QPushButton* m_done = nullptr;
    QAbstractButton* listGroup = nullptr;
    QAbstractButton* m_facebookRow = nullptr;
    QAbstractButton* m_mailRow = nullptr;
    QAbstractButton* m_messageRow = nullptr;
    QAbstractButton* cancelButton = nullptr;
};

} // namespace services
