#pragma once

#include "catalogue/ServiceResult.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

namespace catalogue {

class AsyncToken;

// Generated base of the catalogue service client: named HTTP operations under the site root,
// each sending its text arguments as query parameters of those names and converting the JSON
// reply into the typed record of its result type through one shared conversion.
class _Super_Quillomere : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY(_Super_Quillomere)

public:
    enum class ResultType { TokenResponse, ApiResponse, Api };

    struct Operation {
        QString name;
        QString url;
        QString method;
        QStringList argumentNames;
        ResultType resultType;
    };

    // Rooted at Config's site root followed by "/".
    explicit _Super_Quillomere(QObject* parent = nullptr);
    ~_Super_Quillomere() override;

    const QString& rootURL() const { return m_rootURL; }
    const QList<Operation>& operations() const { return m_operations; }

    // One method per operation; each returns the handle of the call it sent.
    AsyncToken* getToken();
    AsyncToken* getCategories(const QString& method, const QString& token);
    AsyncToken* searchTutorial(const QString& method, const QString& most_viewd,
                               const QString& page, const QString& keyword, const QString& token);
    AsyncToken* getTutorialsByCategory(const QString& token, const QString& method,
                                       const QString& cat_id);
    AsyncToken* testError(const QString& token, const QString& method, const QString& cat_id);
    AsyncToken* getTutorial(const QString& method, const QString& videoId, const QString& token);

    // The shared conversion: the reply text as the record of the given result type, or the
    // reason it is refused (not JSON, not an object, an `output` the type cannot take).
    static platform::core::Result<ServiceResult> convertReply(ResultType type, const QString& text);

protected:
    // Start-up hook, called once by the constructor (as the base's own: the constructor runs
    // before a subclass exists); empty here.
    virtual void preInitializeService() {}

private:
    AsyncToken* send(const QString& operationName, const QStringList& arguments);

    QString m_rootURL;
    QList<Operation> m_operations;
};

} // namespace catalogue
