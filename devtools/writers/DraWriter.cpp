/*
 * Turns a Recording into a tree of AMF3 values, encodes that tree, compresses it with zlib and
 * wraps it in Base64. Each stage builds on the one before: reply calls siteFile, which passes the
 * result of recordingBytes to deflate, and recordingBytes encodes what toLoadArr builds. A failure
 * travels up through Result, so a recording refused at an early stage gives no output at the later
 * ones. The helpers at the top each build one kind of value and keep no state.
 */
#include "devtools/writers/DraWriter.h"

#include "platform/amf3/ClassAliases.h"
#include "platform/amf3/Writer.h"

#include <zlib.h>

#include <limits>

namespace devtools {

namespace amf3 = platform::amf3;
using platform::core::Result;

namespace {

// The one route for numbers in this writer, so integers and fractions are treated alike. A 32-bit
// integer such as typeLine fits a double exactly.
amf3::Value number(double value)
{
    return amf3::Value::fromNumber(value);
}

// The member names belong to the format, odd spellings such as sizeAirSmugleBrush included.
// Correcting one would store the value under a name that existing readers of the format do not
// look for.
amf3::Value toolObject(const drawing::TypeTool& tool)
{
    return amf3::Value(amf3::Object::typed(
        DraWriter::TOOL_ALIAS,
        {{QStringLiteral("holst"), tool.holst},
         {QStringLiteral("name"), tool.name},
         {QStringLiteral("pxLine"), number(tool.pxLine)},
         {QStringLiteral("lineColor"), number(tool.lineColor)},
         {QStringLiteral("bgColor"), number(tool.bgColor)},
         {QStringLiteral("alphaLine"), number(tool.alphaLine)},
         {QStringLiteral("alphaBg"), number(tool.alphaBg)},
         {QStringLiteral("sizeAirSmugleBrush"), number(tool.sizeAirSmugleBrush)},
         {QStringLiteral("posBrush"), number(tool.posBrush)},
         {QStringLiteral("alphaHolst1"), number(tool.alphaHolst1)},
         {QStringLiteral("alphaHolst2"), number(tool.alphaHolst2)},
         {QStringLiteral("typeLine"), number(tool.typeLine)}}));
}

amf3::Value pointObject(const drawing::TypeDrawAll& point)
{
    return amf3::Value(amf3::Object::typed(DraWriter::POINT_ALIAS,
                                           {{QStringLiteral("x"), number(point.x)},
                                            {QStringLiteral("y"), number(point.y)},
                                            {QStringLiteral("time"), number(point.time)}}));
}

// Written without a class alias, unlike tools and points. It shares the names x, y and time with a
// point and adds the look and text of the balloon.
amf3::Value balloonObject(const drawing::TypeBalloon& state)
{
    return amf3::Value(amf3::Object{{QStringLiteral("holst"), state.holst},
                                    {QStringLiteral("time"), number(state.time)},
                                    {QStringLiteral("x"), number(state.x)},
                                    {QStringLiteral("y"), number(state.y)},
                                    {QStringLiteral("pxLine"), number(state.pxLine)},
                                    {QStringLiteral("lineColor"), number(state.lineColor)},
                                    {QStringLiteral("bgColor"), number(state.bgColor)},
                                    {QStringLiteral("sizeText"), number(state.sizeText)},
                                    {QStringLiteral("textColor"), number(state.textColor)},
                                    {QStringLiteral("typeText"), state.typeText},
                                    {QStringLiteral("wi"), number(state.wi)},
                                    {QStringLiteral("he"), number(state.he)},
                                    {QStringLiteral("wiTri"), number(state.wiTri)},
                                    {QStringLiteral("heTri"), number(state.heTri)},
                                    {QStringLiteral("offs"), number(state.offs)},
                                    {QStringLiteral("type"), state.type},
                                    {QStringLiteral("align"), state.align},
                                    {QStringLiteral("txt"), state.txt},
                                    {QStringLiteral("alphaColor"), number(state.alphaColor)}});
}

// An empty vector gives an empty array, not null.
amf3::Value numbers(const std::vector<double>& values)
{
    amf3::Array array;
    array.dense.reserve(qsizetype(values.size()));
    for (double value : values) {
        array.dense.append(number(value));
    }
    return amf3::Value(std::move(array));
}

// States take precedence over points when a list has both. A list with neither still gives an
// empty array, so the lists after it keep their positions.
amf3::Value items(const drawing::ToolItems& list)
{
    amf3::Array array;
    if (list.states) {
        // Items that are no state go out as the points they were.
        array.dense.reserve(qsizetype(list.states->size()));
        for (const auto& state : *list.states) {
            // The TypeDrawAll constructor takes the time first, while pointObject writes x, y and
            // time; swapping arguments here would compile and yield wrong points.
            array.dense.append(state->isState() ? balloonObject(*state)
                                                : pointObject(drawing::TypeDrawAll(
                                                      state->time, state->x, state->y)));
        }
    } else if (list.points) {
        array.dense.reserve(qsizetype(list.points->size()));
        for (const auto& point : *list.points) {
            array.dense.append(pointObject(point));
        }
    }
    return amf3::Value(std::move(array));
}

} // namespace

amf3::Value DraWriter::toLoadArr(const Recording& recording)
{
    amf3::Array tools;
    for (const auto& tool : recording.arrTool) {
        tools.dense.append(toolObject(tool));
    }
    amf3::Array lists;
    for (const auto& list : recording.arrDraw) {
        lists.dense.append(items(list));
    }
    // Meaning lies in position alone, so the nulls are needed as placeholders: without the one
    // after the id, the step ends would move from slot 2 to slot 1 and everything behind them
    // would shift too.
    return amf3::Value(amf3::Array{number(recording.id), amf3::Value::null(),
                                   numbers(recording.arrPoint), amf3::Value(std::move(tools)),
                                   amf3::Value(std::move(lists)), numbers(recording.arrTimeTool),
                                   amf3::Value::null(), amf3::Value::null(),
                                   number(recording.width), number(recording.height)});
}

Result<QByteArray> DraWriter::recordingBytes(const Recording& recording)
{
    // A reader carries the last non-zero line type over to the tools that follow.
    std::int32_t running = 0;
    // Zeros before the first non-zero type are fine, since there is nothing to carry over. Types
    // 0, 0, 3, 1 pass; types 0, 2, 0 fail at the last tool, which the message calls tool 2 because
    // it counts from 0.
    for (std::size_t k = 0; k < recording.arrTool.size(); ++k) {
        const std::int32_t own = recording.arrTool[k].typeLine;
        if (own == 0 && running != 0) {
            return Result<QByteArray>::failure(
                QStringLiteral("Tool %1: line type 0 after line type %2 would read as %2")
                    .arg(k)
                    .arg(running));
        }
        running = own != 0 ? own : running;
    }
    // An empty registry: the aliases above are written exactly as they stand.
    static const amf3::ClassAliases plain;
    // Options takes the registry by address, and plain is static, so the pointer stays valid
    // throughout the encoding.
    return amf3::Writer::encode(toLoadArr(recording), amf3::Writer::Options{&plain});
}

Result<QByteArray> DraWriter::deflate(QByteArrayView data, int level)
{
    // compressBound returns slightly more than the input size, so half the range leaves room for
    // that sum. It matters where uLong has 32 bits: there the limit is 2147483647 bytes, and a
    // larger size would be cut off by the casts below.
    if (data.size() > qsizetype(std::numeric_limits<uLong>::max() / 2)) {
        return Result<QByteArray>::failure(QStringLiteral("Recording too large to compress"));
    }
    // size has two roles: going in it is the room in the buffer, here the worst case for this
    // input, and coming out it is the number of bytes written.
    uLongf size = compressBound(uLong(data.size()));
    // Left uninitialised because compress2 writes the part that is kept and the resize below drops
    // the rest.
    QByteArray out(qsizetype(size), Qt::Uninitialized);
    const int status =
        compress2(reinterpret_cast<Bytef*>(out.data()), &size,
                  reinterpret_cast<const Bytef*>(data.data()), uLong(data.size()), level);
    // Lack of memory or a level zlib does not accept ends up here.
    if (status != Z_OK) {
        return Result<QByteArray>::failure(
            QStringLiteral("zlib could not compress the recording (%1)").arg(status));
    }
    // Without this, unwritten buffer bytes would follow the stream and the output would differ
    // from run to run.
    out.resize(qsizetype(size));
    return out;
}

Result<QByteArray> DraWriter::siteFile(const Recording& recording)
{
    auto bytes = recordingBytes(recording);
    if (!bytes) {
        return Result<QByteArray>::failure(bytes.error());
    }
    // Uses the default level; another one could change the bytes of regenerated files.
    return deflate(*bytes);
}

Result<QByteArray> DraWriter::reply(const Recording& recording)
{
    auto stream = siteFile(recording);
    if (!stream) {
        return stream;
    }
    // Every 3 bytes become 4 characters and the last group is padded, so 10 bytes give 16
    // characters.
    return stream->toBase64();
}

} // namespace devtools
