/*
 * Lists the record's fields once, as a macro that takes another macro, and expands it here into an
 * enum of field indices. The user passes a three-argument macro as X, which is applied to each
 * row, so one list can yield an enum, a table or accessors without being typed again. Row order
 * matters: a row's position is the index by which RecordBase reaches a field's descriptor, its
 * value and its validation cache. Inserting or moving a row therefore renumbers the rows behind
 * it, and code built on the old numbers has to be rebuilt.
 */
#pragma once

// The catalogue record's 47 fields, named as the keys of one item object of the catalogue
// API's replies and in their order: name, name with its first letter in upper case, kind.
// This list is the one source of the field table, of the field indices and of every named
// per-field member of _Super_Output and _OutputEntityMetadata.
#define CATALOGUE_OUTPUT_FIELDS(X)                                                                 \
    X(name, Name, Text)                                                                            \
    X(category_id, Category_id, Text)                                                              \
    X(error_message, Error_message, Text)                                                          \
    X(error_id, Error_id, Text)                                                                    \
    X(is_spotlight, Is_spotlight, Text)                                                            \
    X(privacy_comment, Privacy_comment, Text)                                                      \
    X(total_score, Total_score, Text)                                                              \
    X(file_ext, File_ext, Text)                                                                    \
    X(language_id, Language_id, Text)                                                              \
    X(total_dislike, Total_dislike, Text)                                                          \
    X(title, Title, Text)                                                                          \
    X(is_invisible, Is_invisible, Text)                                                            \
    X(total_comment, Total_comment, Text)                                                          \
    X(is_featured, Is_featured, Text)                                                              \
    X(total_rating, Total_rating, Text)                                                            \
    X(title_url, Title_url, Text)                                                                  \
    X(gender, Gender, Text)                                                                        \
    X(user_id, User_id, Text)                                                                      \
    X(video_id, Video_id, Text)                                                                    \
    X(image_server_id, Image_server_id, Text)                                                      \
    X(user_group_id, User_group_id, Text)                                                          \
    X(time_stamp, Time_stamp, Text)                                                                \
    X(user_image, User_image, Text)                                                                \
    X(server_id, Server_id, Text)                                                                  \
    X(in_process, In_process, Text)                                                                \
    X(privacy, Privacy, Text)                                                                      \
    X(parent_user_id, Parent_user_id, Text)                                                        \
    X(total_view, Total_view, Text)                                                                \
    X(upgrade_item_id, Upgrade_item_id, Text)                                                      \
    X(resolution_x, Resolution_x, Any)                                                             \
    X(is_viewed, Is_viewed, Text)                                                                  \
    X(resolution_y, Resolution_y, Any)                                                             \
    X(destination, Destination, Text)                                                              \
    X(user_name, User_name, Text)                                                                  \
    X(duration, Duration, Any)                                                                     \
    X(module_id, Module_id, Text)                                                                  \
    X(vid_level, Vid_level, Text)                                                                  \
    X(item_id, Item_id, Text)                                                                      \
    X(total_like, Total_like, Text)                                                                \
    X(is_sponsor, Is_sponsor, Text)                                                                \
    X(image_path, Image_path, Text)                                                                \
    X(user_server_id, User_server_id, Text)                                                        \
    X(profile_page_id, Profile_page_id, Text)                                                      \
    X(view_id, View_id, Text)                                                                      \
    X(xml_file, Xml_file, Text)                                                                    \
    X(is_stream, Is_stream, Text)                                                                  \
    X(full_name, Full_name, Text)

namespace catalogue {

// Index of each catalogue record field in the field table.
struct OutputField final {
// Keeps just the first argument of a row and adds a comma, so X(title, Title, Text) becomes
// "title,". The kind plays no part in the index, but it decides how RecordBase converts the field:
// a Text row turns the JSON number 12 into the text "12", while an Any row keeps it as a number.
// Of the rows above, resolution_x, resolution_y and duration are Any and the other 44 are Text.
// The helper is undefined right after the enum, so its name does not reach including files.
#define CATALOGUE_OUTPUT_INDEX(prop, Prop, Kind) prop,
    // Numbering starts at 0 and follows the rows: name is 0, category_id 1, title 10 and full_name
    // 46, which leaves Count at 47, the number of fields. Count has to stay last, because it takes
    // its value from the rows before it. The enum is unscoped, so an index converts to int without
    // a cast, while the surrounding struct keeps plain words such as name or duration out of the
    // namespace.
    enum Index : int { CATALOGUE_OUTPUT_FIELDS(CATALOGUE_OUTPUT_INDEX) Count };
#undef CATALOGUE_OUTPUT_INDEX
};

} // namespace catalogue
