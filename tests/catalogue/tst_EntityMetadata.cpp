/*
 * Checks the metadata companions of four catalogue record types through their common base: error
 * texts, property types, name lists, field indices, and reading and writing values by name. The
 * table-driven tests name an entity as a string, from which a helper builds a fresh record and its
 * companion, so one test body serves several types. Another helper turns an operation's name into
 * the call and returns its error text. An event log and the record's cache flag show that lookups
 * and refused writes leave the record untouched. No records are shared between tests.
 */
#include "catalogue/Api.h"
#include "catalogue/ApiResponse.h"
#include "catalogue/Output.h"
#include "catalogue/TokenResponse.h"
#include "catalogue/_ApiEntityMetadata.h"
#include "catalogue/_ApiResponseEntityMetadata.h"
#include "catalogue/_OutputEntityMetadata.h"
#include "catalogue/_TokenResponseEntityMetadata.h"

#include "RecordEventLog.h"

#include <QTest>

using namespace catalogue;
using platform::core::Result;

namespace {

// One record of the named entity, kept alive with its companion.
struct Entity {
    std::shared_ptr<RecordBase> record;
    // A plain pointer obtained from the record's _model(), to be used only while record is held.
    EntityMetadataBase* metadata = nullptr;
};

// A name that matches none of the three branches gives a TokenResponse. A new entity therefore
// needs its own branch, or its rows would run against the wrong record.
Entity make(const QString& entity)
{
    if (entity == "Output") {
        auto record = std::make_shared<Output>();
        return {record, record->_model()};
    }
    if (entity == "ApiResponse") {
        auto record = std::make_shared<ApiResponse>();
        return {record, record->_model()};
    }
    if (entity == "Api") {
        auto record = std::make_shared<Api>();
        return {record, record->_model()};
    }
    auto record = std::make_shared<TokenResponse>();
    return {record, record->_model()};
}

// Returns the error text, or an empty string when the operation succeeded. The expected texts are
// never empty, so an unexpected success fails the row.
QString errorOf(EntityMetadataBase* metadata, const QString& operation, const QString& name)
{
    // Generic because the operations return results of different value types. error() is read only
    // when ok() is false.
    auto textOf = [](const auto& result) { return result.ok() ? QString() : result.error(); };
    if (operation == "getDependants")
        return textOf(metadata->getDependants(name));
    if (operation == "getCollectionBase")
        return textOf(metadata->getCollectionBase(name));
    if (operation == "getPropertyType")
        return textOf(metadata->getPropertyType(name));
    if (operation == "getValue")
        return textOf(metadata->getValue(name));
    if (operation == "setValue")
        return textOf(metadata->setValue(name, 7));
    if (operation == "isAvailable")
        return textOf(metadata->isAvailable(name));
    if (operation == "getDependantInvalidConstraints")
        return textOf(metadata->getDependantInvalidConstraints(name));
    // Matches no expected text, so a mistyped operation in a data row fails instead of passing
    // unnoticed.
    return QStringLiteral("unknown operation");
}

} // namespace

class tst_EntityMetadata final : public QObject {
    Q_OBJECT

private slots:
    void errorTexts_data()
    {
        QTest::addColumn<QString>("entity");
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("error");

        // The middle part of each message, with its spaces: "colour" + " is not a property of " +
        // "Api" gives "colour is not a property of Api". The wording differs between operations,
        // and changing it in the metadata breaks these rows.
        const QList<std::pair<const char*, const char*>> texts{
            {"getDependants", " is not a data property of entity "},
            {"getDependantInvalidConstraints", " is not a data property of entity "},
            {"getCollectionBase", " is not a collection property of entity "},
            {"getPropertyType", " is not a property of "},
            {"getValue", " does not exist for entity "},
            {"setValue", " is not a modifiable property of entity "},
            {"isAvailable", " does not exist for entity "},
        };
        // Four entities times seven operations give 28 rows, and the six written out below bring
        // the table to 34.
        for (const char* entity : {"Output", "ApiResponse", "Api", "TokenResponse"}) {
            for (const auto& [operation, text] : texts) {
                QTest::addRow("%s %s colour", entity, operation)
                    << entity << operation << "colour" << QStringLiteral("colour") + text + entity;
            }
        }
        // In Api, output is a single record, so the property exists and is still refused as a
        // collection. In ApiResponse the same name is a list.
        QTest::newRow("Api has output but no collection")
            << "Api"
            << "getCollectionBase"
            << "output"
            << "output is not a collection property of entity Api";
        QTest::newRow("Output has no collection")
            << "Output"
            << "getCollectionBase"
            << "video_id"
            << "video_id is not a collection property of entity Output";
        QTest::newRow("Api title is no property") << "Api"
                                                  << "getPropertyType"
                                                  << "title"
                                                  << "title is not a property of Api";
        QTest::newRow("Api title does not exist") << "Api"
                                                  << "getValue"
                                                  << "title"
                                                  << "title does not exist for entity Api";
        // The property is "token"; names are matched exactly, so "Token" counts as unknown.
        QTest::newRow("names are case-sensitive")
            << "TokenResponse"
            << "isAvailable"
            << "Token"
            << "Token does not exist for entity TokenResponse";
        QTest::newRow("display field is not metadata")
            << "Output"
            << "getValue"
            << "selected"
            << "selected does not exist for entity Output";
    }

    void errorTexts()
    {
        QFETCH(QString, entity);
        QFETCH(QString, operation);
        QFETCH(QString, name);
        QFETCH(QString, error);
        const Entity e = make(entity);
        // Watches the record and its metadata from before the call, so that any event sent by a
        // refused operation, setValue included, would be logged.
        RecordEventLog log;
        log.watch(e.record.get(), QStringLiteral("record"));
        log.watch(e.metadata, QStringLiteral("metadata"));

        QCOMPARE(errorOf(e.metadata, operation, name), error);
        QVERIFY(log.names().isEmpty());
        // A lookup that fails must not set off validation and leave its cached result behind in
        // the record.
        QVERIFY(!e.record->cacheInitialized_isValid());
    }

    void propertyTypes_data()
    {
        QTest::addColumn<QString>("entity");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("type");
        QTest::newRow("Api total") << "Api"
                                   << "total"
                                   << "int";
        QTest::newRow("Api current_page") << "Api"
                                          << "current_page"
                                          << "String";
        QTest::newRow("Api api") << "Api"
                                 << "api"
                                 << "valueObjects.Api";
        QTest::newRow("Api output") << "Api"
                                    << "output"
                                    << "valueObjects.Output";
        QTest::newRow("TokenResponse token") << "TokenResponse"
                                             << "token"
                                             << "String";
        QTest::newRow("ApiResponse api") << "ApiResponse"
                                         << "api"
                                         << "valueObjects.Api";
        // Takes the type name from RecordBase instead of a literal, so the row follows the
        // constant. getPropertyType() gives the type of the list here; the type of its elements
        // comes from getCollectionBase().
        QTest::newRow("ApiResponse output") << "ApiResponse"
                                            << "output" << RecordBase::collectionTypeName();
        QTest::newRow("Output title") << "Output"
                                      << "title"
                                      << "String";
        QTest::newRow("Output duration") << "Output"
                                         << "duration"
                                         << "Object";
    }

    void propertyTypes()
    {
        QFETCH(QString, entity);
        QFETCH(QString, name);
        QFETCH(QString, type);
        const Entity e = make(entity);
        // value() is read without asking ok() first, because the names in this table all exist on
        // their entity.
        QCOMPARE(e.metadata->getPropertyType(name).value(), type);
        QCOMPARE(e.metadata->isAvailable(name).value(), true);
        QVERIFY(e.metadata->getDependants(name).value().isEmpty());
        // Compared with the shared empty array itself, so a newly made empty list would not pass.
        // The metadata hands out one object for "nothing here".
        QCOMPARE(e.metadata->getDependantInvalidConstraints(name).value(),
                 e.metadata->emptyArray());
        QCOMPARE(e.metadata->getStyle(name), nullptr);
        QVERIFY(e.metadata->getMappedByProperty(name).isNull());
        QCOMPARE(e.metadata->getPropertyLength(name), 0);
        QVERIFY(!e.record->cacheInitialized_isValid());
    }

    void propertyLists_data()
    {
        QTest::addColumn<QString>("entity");
        QTest::addColumn<QStringList>("properties");
        QTest::addColumn<QStringList>("collections");
        // A collection appears in both lists: output is among the properties of ApiResponse and is
        // its one collection.
        QTest::newRow("ApiResponse")
            << "ApiResponse" << QStringList{"api", "output"} << QStringList{"output"};
        QTest::newRow("Api") << "Api" << QStringList{"total", "current_page", "api", "output"}
                             << QStringList();
        QTest::newRow("TokenResponse") << "TokenResponse" << QStringList{"token"} << QStringList();
    }

    void propertyLists()
    {
        QFETCH(QString, entity);
        QFETCH(QStringList, properties);
        QFETCH(QStringList, collections);
        const Entity e = make(entity);
        const EntityMetadataBase& m = *e.metadata;
        QCOMPARE(m.getEntityName(), entity);
        // These five getters return references, so their addresses can be walked in one loop
        // without copying. Comparing the lists also checks the order of the names, not just which
        // ones are there.
        for (const QStringList* list :
             {&m.getProperties(), &m.getRequiredProperties(), &m.getDataProperties(),
              &m.getNonDerivedProperties(), &m.getUnguardedProperties()}) {
            QCOMPARE(*list, properties);
        }
        QCOMPARE(m.getAvailableProperties(), properties);
        QCOMPARE(m.getCollectionProperties(), collections);
        QVERIFY(m.getAssociationProperties().isEmpty());
        QVERIFY(m.getGuardedProperties().isEmpty());
        QVERIFY(m.getDependedOnServices().isEmpty());
        // An address comparison: with no source properties, the getter refers to the shared empty
        // array.
        QCOMPARE(&m.getSourceProperties(), m.emptyArray().get());
        // Handed out as the class-wide objects themselves.
        const Entity other = make(entity);
        // Two records of one entity refer to the same list object, so changing it through one
        // would change it for both.
        QCOMPARE(&other.metadata->getProperties(), &m.getProperties());
        // Equal in content, yet separate objects: an entity may come to have properties that are
        // not required.
        QVERIFY(&m.getProperties() != &m.getRequiredProperties());
        QVERIFY(m.getIdentityMap().isEmpty());
    }

    // The enum and the field table of an entity are counted separately and have to agree, as an
    // index from one is compared with the other. If a field were put in the table before api but
    // not in the enum, indexOf("api") would be one too high.
    void fieldIndicesFollowTheTables()
    {
        QCOMPARE(Api::entity().fieldCount(), int(ApiField::Count));
        QCOMPARE(Api::entity().indexOf("total"), int(ApiField::total));
        QCOMPARE(Api::entity().indexOf("current_page"), int(ApiField::current_page));
        QCOMPARE(Api::entity().indexOf("api"), int(ApiField::api));
        QCOMPARE(Api::entity().indexOf("output"), int(ApiField::output));
        QCOMPARE(ApiResponse::entity().fieldCount(), int(ApiResponseField::Count));
        QCOMPARE(ApiResponse::entity().indexOf("api"), int(ApiResponseField::api));
        QCOMPARE(ApiResponse::entity().indexOf("output"), int(ApiResponseField::output));
        QCOMPARE(TokenResponse::entity().fieldCount(), int(TokenResponseField::Count));
        // For Output one field stands in for the table: an extra or missing field ahead of
        // full_name on one side shifts its index and fails here.
        QCOMPARE(Output::entity().indexOf("full_name"), int(OutputField::full_name));
    }

    void collectionBaseOfTheListReply()
    {
        ApiResponse reply;
        // Names the type of the elements, not of the list.
        QCOMPARE(reply._model()->getCollectionBase(QStringLiteral("output")).value(),
                 QStringLiteral("valueObjects.Output"));
    }

    void valuesByName()
    {
        Api record;
        RecordEventLog log;
        log.watch(&record, QStringLiteral("record"));
        // Writing by name has to act like the property's own setter: the accessor returns 7 and
        // one event is sent.
        QVERIFY(record._model()->setValue(QStringLiteral("total"), 7).ok());
        QCOMPARE(record.total(), 7);
        // Checked before the next write, whose event would be added to the same log. An entry is
        // the watched object's label, a colon and the property.
        QCOMPARE(log.names(), QStringList{"record:total"});
        QVERIFY(
            record._model()->setValue(QStringLiteral("current_page"), QStringLiteral("3")).ok());
        QCOMPARE(record._model()->getValue(QStringLiteral("current_page")).value().toString(),
                 QStringLiteral("3"));
        // A record field that was never set is no error: the result holds an invalid QVariant.
        QVERIFY(!record._model()->getValue(QStringLiteral("api")).value().isValid());

        // A value of another kind for a record field is refused, changing nothing.
        QVERIFY(!record._model()->setValue(QStringLiteral("api"), 5).ok());
        // The field was empty before the refused write and has to stay so, which shows that the
        // kind is checked before anything is stored.
        QVERIFY(!record.api());
    }

    void propertyValidationMessagesByName()
    {
        Api record;
        auto* metadata = record._model();
        // On a fresh record total has no message, though nothing was assigned to it, while
        // current_page below is reported as required.
        QCOMPARE(metadata->getPropertyValidationFailureMessages(QStringLiteral("total")),
                 metadata->emptyArray());
        // An unknown name gives the shared empty array here, not an error as in the lookups above.
        // A caller cannot tell a misspelt name from a property without failures.
        QCOMPARE(metadata->getPropertyValidationFailureMessages(QStringLiteral("colour")),
                 metadata->emptyArray());
        // Dereferenced to compare the content, since this list is not the shared empty one.
        QCOMPARE(*metadata->getPropertyValidationFailureMessages(QStringLiteral("current_page")),
                 QStringList{QStringLiteral("current_page is required")});
        TokenResponse token;
        QCOMPARE(token._model()->getPropertyValidationFailureMessages(QStringLiteral("Token")),
                 token._model()->emptyArray());
    }
};

// The records and their metadata need no windows, so the test runs on a QCoreApplication and works
// without a display.
QTEST_GUILESS_MAIN(tst_EntityMetadata)
#include "tst_EntityMetadata.moc"
