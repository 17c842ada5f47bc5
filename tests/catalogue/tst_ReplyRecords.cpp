/*
 * Checks the records that wrap a reply, Api, ApiResponse and TokenResponse: number conversion,
 * list assignment, validation and change events. As with Output, each record has a companion from
 * _model() that computes validity on demand and announces changes only to what it has already
 * stored. Tests that care about updates therefore read validity first and attach the
 * RecordEventLog after that. ApiResponse also holds a list whose contents may change without the
 * field being set, which has tests of its own.
 */
#include "catalogue/Api.h"
#include "catalogue/ApiResponse.h"
#include "catalogue/Output.h"
#include "catalogue/TokenResponse.h"
#include "catalogue/_ApiEntityMetadata.h"
#include "catalogue/_ApiResponseEntityMetadata.h"
#include "catalogue/_TokenResponseEntityMetadata.h"

#include "RecordEventLog.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTest>

#include <cmath>
#include <limits>

using namespace catalogue;

class tst_ReplyRecords final : public QObject {
    Q_OBJECT

private slots:
    // The double is cut towards zero and then reduced modulo 2^32 into the signed 32-bit range.
    // 3000000000.7 becomes 3000000000, and minus 4294967296 that is -1294967296.
    void apiTotalTruncatesAndWraps_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("expected");
        QTest::newRow("whole") << 5.0 << 5;
        QTest::newRow("fraction cut off") << 5.9 << 5;
        QTest::newRow("negative fraction towards zero") << -5.9 << -5;
        QTest::newRow("largest") << 2147483647.0 << 2147483647;
        // The smallest int is written as -2147483647 - 1 because the literal 2147483648 does not
        // fit into an int, so negating it would give a wider type.
        QTest::newRow("one past largest wraps") << 2147483648.0 << -2147483647 - 1;
        QTest::newRow("one below smallest wraps") << -2147483649.0 << 2147483647;
        QTest::newRow("2^32 + 5") << 4294967301.0 << 5;
        QTest::newRow("3e9 and a fraction") << 3000000000.7 << -1294967296;
        // 1e20 is beyond the 64-bit integers too, and C++ leaves casting such a double undefined.
        // The remainder modulo 2^32 has to be taken before converting; here it is 1661992960.
        QTest::newRow("1e20") << 1e20 << 1661992960;
        // NaN and infinity have no remainder to take, so they are defined to give 0.
        QTest::newRow("NaN") << std::nan("") << 0;
        QTest::newRow("infinity") << std::numeric_limits<double>::infinity() << 0;
    }

    void apiTotalTruncatesAndWraps()
    {
        QFETCH(double, value);
        QFETCH(int, expected);
        Api record;
        RecordEventLog log;
        log.watch(&record, QStringLiteral("record"));
        log.watch(record._model(), QStringLiteral("metadata"));

        record.setTotal(value);

        QCOMPARE(record.total(), expected);
        // A new record's total is already 0, so rows that convert to 0 change nothing and send
        // nothing. The metadata is watched too and must stay silent in all the rows.
        QCOMPARE(log.names(),
                 expected == 0 ? QStringList() : QStringList{QStringLiteral("record:total")});
        // The same value again, or one that converts to it, sends nothing.
        record.setTotal(value);
        // The half is added away from zero so that cutting it off returns to the expected value:
        // -5.5 gives -5 again, whereas -4.5 would give -4 and count as a change.
        record.setTotal(double(expected) + (expected >= 0 ? 0.5 : -0.5));
        QCOMPARE(log.count(QStringLiteral("record:total")), expected == 0 ? 0 : 1);
    }

    // total always holds a number, so there is no absent state to check. It still has a style and
    // counts as available, but it never adds a message or triggers a new gathering.
    void apiTotalStaysOutOfValidation()
    {
        Api record;
        (void)record._model()->isValid();
        RecordEventLog log;
        log.watch(record._model(), QStringLiteral("metadata"));
        record.setTotal(7);
        QVERIFY(log.names().isEmpty());
        QCOMPARE(record._model()->getPropertyValidationFailureMessages(QStringLiteral("total")),
                 record._model()->emptyArray());
        QVERIFY(record._model()->isTotalAvailable());
        QVERIFY(record._model()->totalStyle() != nullptr);
        QVERIFY(!record._model()->validationFailureMessages().join(' ').contains("total"));
    }

    // The rows name the values instead of holding them, because the test has to build them from
    // its own records and from the list it already holds. length and events describe the state
    // after the call.
    void apiResponseOutputTakesAnyValue_data()
    {
        QTest::addColumn<QString>("given");
        QTest::addColumn<bool>("fails");
        QTest::addColumn<int>("length"); // -1: no list held
        QTest::addColumn<int>("events");

        QTest::newRow("a list") << "list" << false << 3 << 1;
        QTest::newRow("the list held") << "held list" << false << 2 << 0;
        QTest::newRow("a plain array") << "array" << false << 2 << 1;
        QTest::newRow("an array of variants") << "variant array" << false << 2 << 1;
        QTest::newRow("null") << "null" << false << -1 << 1;
        QTest::newRow("a number") << "number" << true << 2 << 0;
        // The text "[]" looks like an empty JSON array, but texts are not parsed here, so it is
        // refused like the number.
        QTest::newRow("a text") << "text" << true << 2 << 0;
    }

    void apiResponseOutputTakesAnyValue()
    {
        QFETCH(QString, given);
        QFETCH(bool, fails);
        QFETCH(int, length);
        QFETCH(int, events);

        const auto first = std::make_shared<Output>();
        const auto second = std::make_shared<Output>();
        ApiResponse record;
        // Gives the record a list of two before the log is attached. Each row then replaces,
        // repeats, clears or fails to replace this list.
        record.setOutput(QList<OutputPtr>{first, second});
        const OutputListPtr held = record.output();
        QVERIFY(held);
        RecordEventLog log;
        log.watch(&record, QStringLiteral("record"));

        // A new Result<void> counts as ok. Only the calls that pass a QVariant return a result, so
        // the typed branches keep this initial success.
        platform::core::Result<void> outcome;
        if (given == "list") {
            // The first record appears twice. The list keeps duplicates, hence the length of 3.
            record.setOutput(OutputList::fromArray({first, second, first}));
        } else if (given == "held list") {
            // Setting the list already held is no change, so this row expects no event.
            record.setOutput(held);
        } else if (given == "array") {
            record.setOutput(QList<OutputPtr>{second, first});
        } else if (given == "variant array") {
            outcome = record.setOutput(
                QVariant(QVariantList{QVariant::fromValue(second), QVariant::fromValue(first)}));
        } else if (given == "null") {
            record.setOutput(nullptr);
        } else if (given == "number") {
            outcome = record.setOutput(QVariant(5));
        } else if (given == "text") {
            outcome = record.setOutput(QVariant(QStringLiteral("[]")));
        }

        QCOMPARE(!outcome.ok(), fails);
        if (fails) {
            QCOMPARE(outcome.error(), QStringLiteral("value of output must be a collection"));
            // A refused value leaves the old list in place, the same object as before, and no
            // event is sent.
            QCOMPARE(record.output(), held);
        }
        QCOMPARE(log.count(QStringLiteral("record:output")), events);
        QCOMPARE(record.output() ? int(record.output()->length()) : -1, length);
        if (given == "array") {
            // A plain array is put into a new list and not copied into the held one. The order is
            // the one given, with second first.
            QVERIFY(record.output() != held);
            QCOMPARE(record.output()->getItemAt(0), second);
            QCOMPARE(record.output()->getItemAt(1), first);
        }
    }

    // The output field is valid as long as a list is held, whatever it contains. Adding items or
    // emptying the list therefore changes neither validity nor messages, and nothing is announced.
    void outputListContentsRevalidateSilently()
    {
        ApiResponse record;
        record.setOutput(QList<OutputPtr>{std::make_shared<Output>()});
        QVERIFY(record._model()->outputIsValid());
        RecordEventLog log;
        log.watch(record._model(), QStringLiteral("metadata"));
        record.output()->addItem(std::make_shared<Output>());
        record.output()->removeAll();
        QVERIFY(log.names().isEmpty());
        QVERIFY(record._model()->outputIsValid());

        // A list no longer held is no longer followed.
        const OutputListPtr old = record.output();
        record.setOutput(nullptr);
        QVERIFY(!record._model()->outputIsValid());
        // Removes the events caused by setting output to null, so that only a reaction to the old
        // list could appear in the log.
        log.clear();
        old->addItem(std::make_shared<Output>());
        QVERIFY(log.names().isEmpty());
    }

    // The messages follow the order of the entity's fields. Api lists three and leaves out total,
    // which always has a value.
    void freshRecordsAreInvalid_data()
    {
        QTest::addColumn<QString>("entity");
        QTest::addColumn<QStringList>("messages");
        QTest::newRow("Api") << "Api"
                             << QStringList{"current_page is required", "api is required",
                                            "output is required"};
        QTest::newRow("ApiResponse")
            << "ApiResponse" << QStringList{"api is required", "output is required"};
        QTest::newRow("TokenResponse") << "TokenResponse" << QStringList{"token is required"};
    }

    void freshRecordsAreInvalid()
    {
        QFETCH(QString, entity);
        QFETCH(QStringList, messages);
        // The metadata pointer does not own anything and belongs to the record it came from.
        // Holding the record here keeps it valid after the branch ends, and moving the unique_ptr
        // does not move the record itself.
        std::unique_ptr<RecordBase> record;
        EntityMetadataBase* metadata = nullptr;
        if (entity == "Api") {
            auto api = std::make_unique<Api>();
            QCOMPARE(api->total(), 0);
            QVERIFY(!api->current_page() && !api->api() && !api->output());
            metadata = api->_model();
            record = std::move(api);
        } else if (entity == "ApiResponse") {
            auto reply = std::make_unique<ApiResponse>();
            QVERIFY(!reply->api() && !reply->output());
            metadata = reply->_model();
            record = std::move(reply);
        } else {
            auto token = std::make_unique<TokenResponse>();
            QVERIFY(!token->token());
            metadata = token->_model();
            record = std::move(token);
        }
        RecordEventLog log;
        log.watch(metadata, QStringLiteral("metadata"));

        QVERIFY(!metadata->isValid());
        QCOMPARE(metadata->validationFailureMessages(), messages);
        QVERIFY(metadata->invalidConstraints().isEmpty());
        // Only the message lists are announced: every validity stays false.
        QVERIFY(!log.names().join(' ').contains("IsValid"));
        QVERIFY(!log.names().contains("metadata:isValid"));
        // The gathered list comes after the lists of the single fields, since it is made from
        // them.
        QCOMPARE(log.names().last(), QStringLiteral("metadata:validationFailureMessages"));
    }

    // token is the only validated field, so setting it empties the gathered list and flips the
    // record's validity along with the field's. That gives all five events when validity was read
    // before, and just the record's own event when it was not.
    void tokenBecomesValid_data()
    {
        QTest::addColumn<bool>("readValidity");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("validity read first")
            << true
            << QStringList{"record:token", "metadata:tokenIsValid",
                           "metadata:tokenValidationFailureMessages",
                           "metadata:validationFailureMessages", "metadata:isValid"};
        QTest::newRow("validity never read") << false << QStringList{"record:token"};
    }

    void tokenBecomesValid()
    {
        QFETCH(bool, readValidity);
        QFETCH(QStringList, expected);
        TokenResponse record;
        if (readValidity) {
            QVERIFY(!record._model()->isValid());
        }
        RecordEventLog log;
        log.watch(&record, QStringLiteral("record"));
        log.watch(record._model(), QStringLiteral("metadata"));

        record.setToken(QStringLiteral("abc"));

        // Compared before the validity reads below, because in the second row those reads run the
        // first check and would add events.
        QCOMPARE(log.names(), expected);
        QVERIFY(record._model()->tokenIsValid());
        QVERIFY(record._model()->isValid());
    }

    void firstValidityReadOfTokenAnnouncesMessagesOnly()
    {
        TokenResponse record;
        RecordEventLog log;
        log.watch(record._model(), QStringLiteral("metadata"));
        QVERIFY(!record._model()->isValid());
        QCOMPARE(log.names(), (QStringList{"metadata:tokenValidationFailureMessages",
                                           "metadata:validationFailureMessages"}));
    }

    // Texts are compared by content and nested records by identity, so an equal text is silent
    // while another record with the same content counts as a change.
    void settersCompareStrictly()
    {
        Api record;
        record.setCurrent_page(QStringLiteral("1"));
        RecordEventLog log;
        log.watch(&record, QStringLiteral("record"));
        record.setCurrent_page(QStringLiteral("1"));
        QVERIFY(log.names().isEmpty());

        auto header = std::make_shared<Api>();
        record.setApi(header);
        record.setApi(header);
        record.setApi(std::make_shared<Api>()); // same content, another record
        // Three calls and two events: the first header, nothing for the same pointer, then the
        // second header.
        QCOMPARE(log.count("record:api"), 2);
        QCOMPARE(record.api().get(), log.last("api").newValue.value<ApiPtr>().get());
    }

    // Each call to getChangedObjects() adds the record to the list it returns, so reading changes
    // the state. The second call returns the record twice, and the list starts over only after
    // clearChangedObjects().
    void changedObjectsGrowWithEveryCall()
    {
        TokenResponse record;
        QCOMPARE(record.getChangedObjects(), QList<QObject*>{&record});
        QCOMPARE(record.getChangedObjects(), (QList<QObject*>{&record, &record}));
        record.clearChangedObjects();
        QCOMPARE(record.getChangedObjects(), QList<QObject*>{&record});
    }

    // Shows what Api records share and what they keep apart. Creating the second record leaves the
    // dependents map as the same object, but replaces the type map with a new one of equal
    // content. Validity belongs to each record alone.
    void twoRecordsKeepSeparateValidity()
    {
        Api first;
        const auto* dependents = &*Api::entity().dependentsOnMap;
        // Taken before the second record exists, so that the comparison below can tell a replaced
        // map from an unchanged one.
        const auto types = Api::entity().propertyTypeMap;
        Api second;
        QCOMPARE(&*Api::entity().dependentsOnMap, dependents);
        QVERIFY(Api::entity().propertyTypeMap != types);
        QCOMPARE(*Api::entity().propertyTypeMap, *types);

        first.setCurrent_page(QStringLiteral("2"));
        QVERIFY(first._model()->current_pageIsValid());
        QVERIFY(!second._model()->current_pageIsValid());
        // Styles are shared across fields and records of one entity, while TokenResponse has a
        // style object of its own.
        QCOMPARE(first._model()->current_pageStyle(), second._model()->totalStyle());
        QVERIFY(first._model()->current_pageStyle() != TokenResponse()._model()->tokenStyle());
    }
};

QTEST_GUILESS_MAIN(tst_ReplyRecords)
#include "tst_ReplyRecords.moc"
