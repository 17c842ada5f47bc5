/*
 * Pins down how an Output record and the metadata companion from its _model() behave together:
 * values, validation messages, change events and lookups by name. Most tests build a record, bring
 * it to a starting state, attach a RecordEventLog, make one change and compare the logged names in
 * order. The log must be attached after the setup, otherwise the setup's own events would appear
 * in the expected lists. Validation is lazy, so whether validity was read before a change decides
 * which metadata events follow. Expected messages are built from the entity's field table, so the
 * table's order matters as well as its content.
 */
#include "catalogue/Output.h"
#include "catalogue/_OutputEntityMetadata.h"

#include "RecordEventLog.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTest>

using catalogue::AnyValue;
using catalogue::Output;

namespace {

// The static list is filled on the first call and handed out by reference afterwards, so the data
// functions and the tests iterate over the same fields in the same order.
const QStringList& outputFields()
{
    static const QStringList fields = Output::entity().allProperties;
    return fields;
}

// Keeps the order of outputFields(). Comparing with this list therefore checks the sequence in
// which messages are gathered, not just which ones exist.
QStringList allRequiredMessages()
{
    QStringList messages;
    for (const QString& field : outputFields()) {
        messages << field + QStringLiteral(" is required");
    }
    return messages;
}

// Sets a field by name the way the record's maker does, through the named setters' path.
void setField(Output& record, const QString& field, const QVariant& value)
{
    // An invalid QVariant as value makes the field absent. A failing QVERIFY2 marks the running
    // test as failed, but it returns from this helper, not from the test that called it.
    const auto set = record._model()->setValue(field, value);
    QVERIFY2(set.ok(), qPrintable(field));
}

} // namespace

class tst_Output final : public QObject {
    Q_OBJECT

private slots:
    void freshRecordReportsEachFieldRequired_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("type");
        for (const QString& field : outputFields()) {
            // The three fields that hold an AnyValue are typed "Object" in the metadata. The
            // remaining fields are texts and typed "String".
            const bool any = field == QLatin1String("resolution_x") ||
                             field == QLatin1String("resolution_y") ||
                             field == QLatin1String("duration");
            QTest::newRow(qPrintable(field))
                << field << (any ? QStringLiteral("Object") : QStringLiteral("String"));
        }
    }

    void freshRecordReportsEachFieldRequired()
    {
        QFETCH(QString, field);
        QFETCH(QString, type);
        Output record;
        auto* metadata = record._model();
        QCOMPARE(metadata->getPropertyType(field).value(), type);
        // An absent value reads as an invalid QVariant, for which isNull() is true as well.
        QVERIFY(metadata->getValue(field).value().isNull());
        QCOMPARE(*metadata->getPropertyValidationFailureMessages(field),
                 QStringList{field + QStringLiteral(" is required")});
        // Only that field was computed.
        QVERIFY(!record.cacheInitialized_isValid());
    }

    void fieldTableHasTheRecordsFields()
    {
        // The count is used elsewhere as a number: 47 messages on a fresh record, 46 once one
        // field is present. A field added to the table changes these figures too.
        QCOMPARE(outputFields().size(), 47);
        QCOMPARE(outputFields().first(), QStringLiteral("name"));
        // Index 18 is the nineteenth entry. Checking the first, a middle and the last name catches
        // a shifted or reordered table that the count alone would let through.
        QCOMPARE(outputFields().at(18), QStringLiteral("video_id"));
        QCOMPARE(outputFields().last(), QStringLiteral("full_name"));
        Output record;
        QCOMPARE(record._model()->getEntityName(), QStringLiteral("Output"));
        QVERIFY(record._model()->getCollectionProperties().isEmpty());
    }

    // The first read of isValid() checks all the fields and stores their message lists. Validity
    // starts out as false and stays false here, so no IsValid event is expected, only message
    // events.
    void firstValidityReadGathersAll47Messages()
    {
        Output record;
        RecordEventLog log;
        log.watch(&record, QStringLiteral("record"));
        log.watch(record._model(), QStringLiteral("metadata"));

        // This read has to come first, since it triggers the gathering that the log then shows.
        // The reads below find the results already stored.
        QVERIFY(!record._model()->isValid());
        QCOMPARE(record._model()->validationFailureMessages(), allRequiredMessages());
        QVERIFY(record._model()->invalidConstraints().isEmpty());

        // One event per field in table order, then one for the gathered list: 47 + 1 = 48 events.
        QStringList expected;
        for (const QString& field : outputFields()) {
            expected << QStringLiteral("metadata:") + field +
                            QStringLiteral("ValidationFailureMessages");
        }
        expected << QStringLiteral("metadata:validationFailureMessages");
        QCOMPARE(log.names(), expected);
        // No list was stored before the first check, so the event carries an invalid old value
        // instead of an empty list.
        QVERIFY(!log.events().first().oldValue.isValid());
    }

    // Each row gives a starting state, one change and the exact events in order. The record
    // announces the field first, then the metadata announces the field's validity, its messages,
    // the gathered messages and, if it flips, the validity of the whole record.
    void changeAfterValidityRead_data()
    {
        QTest::addColumn<QStringList>("presentBefore"); // fields holding a text beforehand
        QTest::addColumn<bool>("readValidity");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QVariant>("value"); // invalid: absent
        QTest::addColumn<QStringList>("expected");

        const QString video = QStringLiteral("video_id");
        // There is no metadata:isValid at the end because the record is invalid before and after.
        // With only video_id changing, the gathered list goes from 47 to 46 messages or back, and
        // never becomes empty.
        const QStringList videoRegathers{
            QStringLiteral("record:video_id"), QStringLiteral("metadata:video_idIsValid"),
            QStringLiteral("metadata:video_idValidationFailureMessages"),
            QStringLiteral("metadata:validationFailureMessages")};
        QTest::newRow("absent to present")
            << QStringList() << true << video << QVariant("1") << videoRegathers;
        QTest::newRow("present to absent")
            << QStringList{video} << true << video << QVariant() << videoRegathers;
        // The field is valid with "x" and with "2", so its validity and messages stay equal and
        // only the record reports the change.
        QTest::newRow("present to another text")
            << QStringList{video} << true << video << QVariant("2")
            << QStringList{QStringLiteral("record:video_id")};
        // "x" is the text that the test puts into the fields of presentBefore, so this sets an
        // equal value and nothing is sent.
        QTest::newRow("same text")
            << QStringList{video} << true << video << QVariant("x") << QStringList();
        // Without an earlier read there is no stored validity to bring up to date, so the metadata
        // stays silent until somebody asks.
        QTest::newRow("validity never read") << QStringList() << false << video << QVariant("1")
                                             << QStringList{QStringLiteral("record:video_id")};

        QStringList allButLast = outputFields();
        allButLast.removeLast();
        // With 46 fields present, full_name is the only one missing. Setting it takes the gathered
        // list from one message to none, so the record's own validity flips and is announced last.
        QTest::newRow("last absent field")
            << allButLast << true << QStringLiteral("full_name") << QVariant("Ann")
            << QStringList{QStringLiteral("record:full_name"),
                           QStringLiteral("metadata:full_nameIsValid"),
                           QStringLiteral("metadata:full_nameValidationFailureMessages"),
                           QStringLiteral("metadata:validationFailureMessages"),
                           QStringLiteral("metadata:isValid")};
        // The reverse case: all 47 fields are present and title is removed, so the list goes from
        // none to one message and isValid turns false.
        QTest::newRow("back to absent when all were present")
            << outputFields() << true << QStringLiteral("title") << QVariant()
            << QStringList{QStringLiteral("record:title"), QStringLiteral("metadata:titleIsValid"),
                           QStringLiteral("metadata:titleValidationFailureMessages"),
                           QStringLiteral("metadata:validationFailureMessages"),
                           QStringLiteral("metadata:isValid")};
    }

    void changeAfterValidityRead()
    {
        QFETCH(QStringList, presentBefore);
        QFETCH(bool, readValidity);
        QFETCH(QString, field);
        QFETCH(QVariant, value);
        QFETCH(QStringList, expected);

        Output record;
        for (const QString& name : presentBefore) {
            setField(record, name, QStringLiteral("x"));
        }
        // Read before the log is attached, so that the events of the first gathering are not mixed
        // with those of the change under test.
        if (readValidity) {
            (void)record._model()->isValid();
        }
        RecordEventLog log;
        log.watch(&record, QStringLiteral("record"));
        log.watch(record._model(), QStringLiteral("metadata"));

        // The only change made while the log is watching. The validity reads further down come
        // after the comparison of names, so they cannot add to it.
        setField(record, field, value);

        QCOMPARE(log.names(), expected);
        if (readValidity) {
            // The expected messages are worked out from the values the record holds now, which
            // ties the stored list to the actual state after the change, not only to the events.
            QStringList messages;
            for (const QString& name : outputFields()) {
                if (!record._model()->getValue(name).value().isValid()) {
                    messages << name + QStringLiteral(" is required");
                }
            }
            QCOMPARE(record._model()->validationFailureMessages(), messages);
            QCOMPARE(record._model()->isValid(), messages.isEmpty());
        }
    }

    // Looks at the payloads of the events whose order changeAfterValidityRead() checks. Validity
    // is read first, because the old values of the validity and message events come from that
    // first gathering.
    void videoIdEventsCarryOldAndNewValues()
    {
        Output record;
        (void)record._model()->isValid();
        RecordEventLog log;
        log.watch(&record, QStringLiteral("record"));
        log.watch(record._model(), QStringLiteral("metadata"));

        record.setVideo_id(QStringLiteral("1"));

        const auto change = log.last(QStringLiteral("video_id"));
        // Absent is carried as an invalid QVariant, which keeps it apart from an empty text.
        QVERIFY(!change.oldValue.isValid());
        QCOMPARE(change.newValue.toString(), QStringLiteral("1"));
        const auto validity = log.last(QStringLiteral("video_idIsValid"));
        QCOMPARE(validity.oldValue.toBool(), false);
        QCOMPARE(validity.newValue.toBool(), true);
        const auto messages = log.last(QStringLiteral("video_idValidationFailureMessages"));
        QCOMPARE(messages.oldValue.toStringList(),
                 QStringList{QStringLiteral("video_id is required")});
        QVERIFY(messages.newValue.toStringList().isEmpty());
        // 47 fields were missing and video_id now has a text, which leaves 46 messages.
        QCOMPARE(
            log.last(QStringLiteral("validationFailureMessages")).newValue.toStringList().size(),
            46);
        QVERIFY(record._model()->video_idIsValid());
        // A field without failures hands out the very list that emptyArray() returns, not an equal
        // copy of it.
        QCOMPARE(record._model()->video_idValidationFailureMessages(),
                 record._model()->emptyArray());
    }

    // Reads single fields and never isValid(), so that only the asked field's check runs. A second
    // read must not add an event, which shows that the result was stored.
    void propertyValidityIsComputedOnceAndLazily()
    {
        Output record;
        record.setTitle(QStringLiteral("Cat"));
        RecordEventLog log;
        log.watch(record._model(), QStringLiteral("metadata"));

        QVERIFY(!record._model()->nameIsValid());
        QVERIFY(!record._model()->nameIsValid());
        QCOMPARE(*record._model()->nameValidationFailureMessages(),
                 QStringList{QStringLiteral("name is required")});
        // Two validity reads and one message read led to a single event. The validity itself was
        // not announced, because it stayed at its initial false.
        QCOMPARE(log.names(),
                 QStringList{QStringLiteral("metadata:nameValidationFailureMessages")});

        log.clear();
        // Asking for the messages runs the check just as asking for the validity does. Title has a
        // text, so its validity goes from false to true and is announced before the message list.
        const auto titleMessages = record._model()->titleValidationFailureMessages();
        QCOMPARE(titleMessages, record._model()->emptyArray());
        QCOMPARE(log.names(),
                 (QStringList{QStringLiteral("metadata:titleIsValid"),
                              QStringLiteral("metadata:titleValidationFailureMessages")}));

        // Back to absent and present again: the shared empty list comes back.
        record.setTitle(std::nullopt);
        QCOMPARE(*record._model()->titleValidationFailureMessages(),
                 QStringList{QStringLiteral("title is required")});
        record.setTitle(QStringLiteral("Dog"));
        QCOMPARE(record._model()->titleValidationFailureMessages(), record._model()->emptyArray());
    }

    // The accessors that start with an underscore show what is stored without starting a check.
    // That makes it possible to see the state before and after the first read of
    // video_idIsValid().
    void checkRunsOnlyOnDemandAndIsCachedPerValue()
    {
        Output record;
        auto* metadata = record._model();
        record.setVideo_id(QStringLiteral("1"));
        // Setting a value on a record whose validity was never read stores no result: the flag is
        // false, the cached check is empty and no message list exists.
        QVERIFY(!metadata->_video_idIsValidCacheInitialized());
        QVERIFY(!record._doValidationCacheOfVideo_id().has_value());
        QVERIFY(!metadata->_video_idValidationFailureMessages());

        QVERIFY(metadata->video_idIsValid());
        QVERIFY(metadata->_video_idIsValidCacheInitialized());
        QVERIFY(record._doValidationCacheOfVideo_id().has_value());
        // A stored but empty list means "checked, no failures". It differs from the missing
        // optional seen above, which means "not checked yet".
        QVERIFY(record._doValidationCacheOfVideo_id()->isEmpty());
        QCOMPARE(metadata->_video_idValidationFailureMessages(), metadata->emptyArray());

        // A change drops the cached result and checks the new value at once.
        record.setVideo_id(std::nullopt);
        // Nothing has asked for validity since the setter ran, yet the cache already holds the
        // single failure for the absent value.
        QCOMPARE(record._doValidationCacheOfVideo_id()->size(), 1);
        QCOMPARE(record._doValidationCacheOfVideo_id()->first().errorMessage,
                 QStringLiteral("video_id is required"));
        QVERIFY(record._doValidationForVideo_id(std::nullopt).first().isError);
    }

    // Running the check again on an unchanged value yields equal messages. The stored list is then
    // kept as it is, so its address stays the same and no event is sent.
    void equalMessagesLeaveTheStoredListInPlace()
    {
        Output record;
        auto* metadata = record._model();
        const auto first = metadata->nameValidationFailureMessages();
        RecordEventLog log;
        log.watch(metadata, QStringLiteral("metadata"));
        metadata->calculateNameIsValid();
        QCOMPARE(metadata->nameValidationFailureMessages().get(), first.get());
        QVERIFY(log.names().isEmpty());
    }

    void anyValueFieldsAreCheckedLikeTexts_data()
    {
        QTest::addColumn<QString>("field");
        QTest::newRow("resolution_x") << QStringLiteral("resolution_x");
        QTest::newRow("resolution_y") << QStringLiteral("resolution_y");
        QTest::newRow("duration") << QStringLiteral("duration");
    }

    void anyValueFieldsAreCheckedLikeTexts()
    {
        QFETCH(QString, field);
        Output record;
        QCOMPARE(*record._model()->getPropertyValidationFailureMessages(field),
                 QStringList{field + QStringLiteral(" is required")});
        // A plain number passed by name is accepted here. For these fields the check only asks for
        // presence, as it does for texts.
        setField(record, field, 640);
        QVERIFY(record._model()->getPropertyValidationFailureMessages(field)->isEmpty());
    }

    // Counts record events to show when a new value is taken as a change. Counts accumulate over
    // the test, so each expected number includes the earlier changes of that field.
    void anyValueComparesPlainValuesByValueAndObjectsByIdentity()
    {
        Output record;
        RecordEventLog log;
        log.watch(&record, QStringLiteral("record"));

        // 640 and 640.0 are the same JSON number, so the second call sends nothing and the count
        // stays at 1.
        record.setResolution_x(QJsonValue(640));
        record.setResolution_x(QJsonValue(640.0));
        QCOMPARE(log.count(QStringLiteral("record:resolution_x")), 1);

        const QJsonObject size{{QStringLiteral("w"), 640}};
        const AnyValue first(size);
        // The first call replaces the number and sends the second event. Passing the same AnyValue
        // again refers to the same object and sends none.
        record.setResolution_x(first);
        record.setResolution_x(first);
        QCOMPARE(log.count(QStringLiteral("record:resolution_x")), 2);
        record.setResolution_x(AnyValue(size)); // same content, another object
        QCOMPARE(log.count(QStringLiteral("record:resolution_x")), 3);

        // The text "12" and the number 12 are different values, as no conversion takes place in
        // the comparison, so both calls send an event.
        record.setDuration(QJsonValue(QStringLiteral("12")));
        record.setDuration(QJsonValue(12));
        QCOMPARE(log.count(QStringLiteral("record:duration")), 2);
    }

    // QString("") is an empty but present text, while QString() is a null string and counts as
    // absent. Rows with sends set to false are those in which both sides mean the same.
    void absentAndEmptyTextStayApart_data()
    {
        QTest::addColumn<QVariant>("from"); // invalid: absent
        QTest::addColumn<QVariant>("to");
        QTest::addColumn<bool>("sends");
        QTest::newRow("absent to empty") << QVariant() << QVariant(QString("")) << true;
        QTest::newRow("empty to absent") << QVariant(QString("")) << QVariant() << true;
        QTest::newRow("empty to empty") << QVariant(QString("")) << QVariant(QString("")) << false;
        QTest::newRow("absent to absent") << QVariant() << QVariant() << false;
        QTest::newRow("text to same text") << QVariant("Cat") << QVariant("Cat") << false;
        // The variant is valid but holds a null string. The field stays absent, so no event is
        // sent.
        QTest::newRow("null string is absent") << QVariant() << QVariant(QString()) << false;
    }

    void absentAndEmptyTextStayApart()
    {
        QFETCH(QVariant, from);
        QFETCH(QVariant, to);
        QFETCH(bool, sends);
        Output record;
        setField(record, QStringLiteral("title"), from);
        RecordEventLog log;
        log.watch(&record, QStringLiteral("record"));

        setField(record, QStringLiteral("title"), to);

        QCOMPARE(log.count(QStringLiteral("record:title")), sends ? 1 : 0);
        if (sends) {
            const auto event = log.last(QStringLiteral("title"));
            QCOMPARE(event.oldValue.isValid(), from.isValid());
            QCOMPARE(event.newValue.isValid(), to.isValid());
            if (to.isValid()) {
                QCOMPARE(event.newValue.toString(), to.toString());
            }
        }
        // Validity of the variant is not enough to expect a value: in the null string row it is
        // valid and the title is still absent.
        QCOMPARE(record.title().has_value(), to.isValid() && !to.toString().isNull());
        // An empty text is present: the check passes.
        QCOMPARE(record._model()->titleIsValid(), record.title().has_value());
    }

    // selected, icon and isLoading lie outside the 47 validated fields. Validity is read
    // beforehand, so a metadata event would show up in the log if one of them took part in
    // validation.
    void displayFieldsSendEventsAndStayOutOfValidation()
    {
        Output record;
        (void)record._model()->isValid();
        RecordEventLog log;
        log.watch(&record, QStringLiteral("record"));
        log.watch(record._model(), QStringLiteral("metadata"));

        QCOMPARE(record.selected(), false);
        QVERIFY(!record.icon().has_value());
        QCOMPARE(record.isLoading(), false);
        // Each repeated call passes an equal value and must stay silent, which leaves three events
        // for five calls.
        record.setSelected(true);
        record.setSelected(true);
        record.setIcon(QStringLiteral("assets/icons/all-icon.png"));
        record.setIcon(QStringLiteral("assets/icons/all-icon.png"));
        record.setIsLoading(true);

        QCOMPARE(log.names(),
                 (QStringList{QStringLiteral("record:selected"), QStringLiteral("record:icon"),
                              QStringLiteral("record:isLoading")}));
        QVERIFY(!log.last(QStringLiteral("icon")).oldValue.isValid());
        QCOMPARE(*record._model()->getPropertyValidationFailureMessages(QStringLiteral("selected")),
                 QStringList());
    }

    void styleAndUnknownNames()
    {
        Output first;
        Output second;
        // getStyle() returns null even for a known field. The styles come from the accessors named
        // after the fields, and these share one object across fields and records.
        QCOMPARE(first._model()->getStyle(QStringLiteral("name")), nullptr);
        QVERIFY(first._model()->nameStyle() != nullptr);
        QCOMPARE(first._model()->nameStyle(), second._model()->full_nameStyle());
        // A display field, a name in the wrong case and a null name all yield the shared empty
        // list. None of them starts the record's validation, as the last check shows.
        for (const QString& name :
             {QStringLiteral("selected"), QStringLiteral("Full_name"), QString()}) {
            QCOMPARE(first._model()->getPropertyValidationFailureMessages(name),
                     first._model()->emptyArray());
        }
        QVERIFY(!first.cacheInitialized_isValid());
    }

    // The validator judges the value passed to it and returns a result only on failure, so the
    // current field value has to be passed again after the setter.
    void validatorIsRequiredWithTheFieldsMessage()
    {
        Output record;
        const auto& validator = record._model()->xml_fileValidator();
        QVERIFY(validator.required());
        QCOMPARE(validator.requiredFieldError(), QStringLiteral("xml_file is required"));
        QVERIFY(validator.validate(record.xml_file()).has_value());
        record.setXml_file(QStringLiteral("a.txt"));
        QVERIFY(!validator.validate(record.xml_file()).has_value());
    }

    void modelIsAnnouncedAndOwned()
    {
        // Each record has a companion of its own, which reads and writes that record only.
        Output first;
        Output second;
        second.setTitle(QStringLiteral("Owl"));
        QVERIFY(first._model() != second._model());
        QVERIFY(first._model()->setValue(QStringLiteral("video_id"), QStringLiteral("7")).ok());
        QCOMPARE(first.video_id(), std::optional<QString>(QStringLiteral("7")));
        QCOMPARE(second.video_id(), std::nullopt);
        QCOMPARE(second._model()->getValue(QStringLiteral("title")).value().toString(),
                 QStringLiteral("Owl"));
        // A known name answers true, while an unknown one such as "videoid" gives a failed result
        // instead of false, so callers have to check ok() first.
        QCOMPARE(first._model()->isVideo_idAvailable(), true);
        QCOMPARE(first._model()->isAvailable(QStringLiteral("video_id")).value(), true);
        QVERIFY(!first._model()->isAvailable(QStringLiteral("videoid")).ok());
    }
};

// Runs without a GUI application. The class carries Q_OBJECT and is defined in a .cpp, so the moc
// output has to be included after it.
QTEST_GUILESS_MAIN(tst_Output)
#include "tst_Output.moc"
