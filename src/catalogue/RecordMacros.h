#pragma once

#include "catalogue/EntityMetadataBase.h"
#include "catalogue/RecordField.h"
#include "platform/core/PropertyChangeEvent.h"

// Named members of the generated records and their metadata companions. Each expands to a few
// forwarders onto RecordBase / EntityMetadataBase, addressed by the field's index in
// the entity's field table (`Fields::prop`); none holds any logic of its own.

// Getter `prop()` and setter `setProp(value)` of one record field.
#define CATALOGUE_RECORD_FIELD(Fields, prop, Prop, Kind)                                           \
    ::catalogue::FieldType<::catalogue::FieldKind::Kind> prop() const                              \
    {                                                                                              \
        return fieldAs<::catalogue::FieldKind::Kind>(Fields::prop);                                \
    }                                                                                              \
    void set##Prop(const ::catalogue::FieldType<::catalogue::FieldKind::Kind>& value)              \
    {                                                                                              \
        assignField(Fields::prop, value);                                                          \
    }

// The record-side half of a validated field: its change watcher, its check and the check's
// cached result.
#define CATALOGUE_RECORD_CHECK(Fields, prop, Prop, Kind)                                           \
    void setterListener##Prop(const ::platform::core::PropertyChangeEvent&)                        \
    {                                                                                              \
        setterListener(Fields::prop);                                                              \
    }                                                                                              \
    const std::optional<::catalogue::ValidationResults>& _doValidationCacheOf##Prop() const        \
    {                                                                                              \
        return validationCache(Fields::prop);                                                      \
    }                                                                                              \
    const ::catalogue::FieldValue& _doValidationLastValOf##Prop() const                            \
    {                                                                                              \
        return validationLastValue(Fields::prop);                                                  \
    }                                                                                              \
    ::catalogue::ValidationResults _doValidationFor##Prop(                                         \
        const ::catalogue::FieldType<::catalogue::FieldKind::Kind>& value)                         \
    {                                                                                              \
        return doValidationFor(Fields::prop, value);                                               \
    }

// Members every property of a companion has.
#define CATALOGUE_METADATA_PROPERTY(Fields, prop, Prop)                                            \
    bool is##Prop##Available() const                                                               \
    {                                                                                              \
        return true;                                                                               \
    }                                                                                              \
    ::catalogue::StylePtr prop##Style() const                                                      \
    {                                                                                              \
        return nullStyle();                                                                        \
    }

// The validity block of a validated property of a companion.
#define CATALOGUE_METADATA_VALIDITY(Fields, prop, Prop)                                            \
    const ::catalogue::RequiredValidator& prop##Validator() const                                  \
    {                                                                                              \
        return validator(Fields::prop);                                                            \
    }                                                                                              \
    bool prop##IsValid()                                                                           \
    {                                                                                              \
        return propertyIsValid(Fields::prop);                                                      \
    }                                                                                              \
    ::catalogue::MessageList prop##ValidationFailureMessages()                                     \
    {                                                                                              \
        return propertyValidationFailureMessages(Fields::prop);                                    \
    }                                                                                              \
    void invalidateDependentOn##Prop()                                                             \
    {                                                                                              \
        invalidateDependentOn(Fields::prop);                                                       \
    }                                                                                              \
    void _##prop##IsValid_der(bool value)                                                          \
    {                                                                                              \
        storePropertyIsValid(Fields::prop, value);                                                 \
    }                                                                                              \
    bool _##prop##IsValid() const                                                                  \
    {                                                                                              \
        return storedIsValid(Fields::prop);                                                        \
    }                                                                                              \
    const ::catalogue::RequiredValidator& _##prop##Validator() const                               \
    {                                                                                              \
        return validator(Fields::prop);                                                            \
    }                                                                                              \
    bool _##prop##IsValidCacheInitialized() const                                                  \
    {                                                                                              \
        return isValidCacheInitialized(Fields::prop);                                              \
    }                                                                                              \
    const ::catalogue::MessageList& _##prop##ValidationFailureMessages() const                     \
    {                                                                                              \
        return storedValidationFailureMessages(Fields::prop);                                      \
    }                                                                                              \
    void calculate##Prop##IsValid()                                                                \
    {                                                                                              \
        calculatePropertyIsValid(Fields::prop);                                                    \
    }                                                                                              \
    void prop##ValidationFailureMessages_der(::catalogue::MessageList value)                       \
    {                                                                                              \
        storePropertyValidationFailureMessages(Fields::prop, std::move(value));                    \
    }
