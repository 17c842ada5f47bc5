#pragma once

#include <QColor>
#include <QPointF>
#include <QRectF>
#include <QTransform>

#include <compare>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <vector>

namespace platform::display {

class Shape;

enum class GradientType { Linear, Radial };

// The drawing commands of a Shape, kept as a list that only grows until clear(). Lines are
// stroked with round caps and joins; a width of 0 (or below 1) is a one-pixel hairline. Fills
// use the even-odd rule; an open figure of a fill closes back to its moveTo. Fills paint
// below the strokes drawn with them. Colours are 0xRRGGBB, alphas 0 … 1.
//
// Gradients follow the usual gradient box: a linear gradient runs from x = -819.2 to 819.2
// and a radial one has radius 819.2 around the origin, both mapped by the matrix (see
// createGradientBox); ratios 0 … 255 place the colours along it, padded beyond the ends.
//
// The owning Shape rasterises the list incrementally: appending a segment costs the same at
// the tenth point of a stroke and at the ten-thousandth.
class Graphics final {
public:
    explicit Graphics(Shape& owner) : m_owner(owner) {}
    Graphics(const Graphics&) = delete;
    Graphics& operator=(const Graphics&) = delete;

    void clear();
    // Strokes that follow use this style; a NaN or negative thickness means no stroke.
    void lineStyle(double thickness, std::uint32_t color = 0, double alpha = 1.0);
    void noLineStyle();
    void beginFill(std::uint32_t color, double alpha = 1.0);
    void beginGradientFill(GradientType type, const std::vector<std::uint32_t>& colors,
                           const std::vector<double>& alphas, const std::vector<double>& ratios,
                           const QTransform& matrix = QTransform());
    void endFill();
    void moveTo(double x, double y);
    void lineTo(double x, double y);
    // Quadratic Bézier curve with control point (controlX, controlY) to (anchorX, anchorY).
    void curveTo(double controlX, double controlY, double anchorX, double anchorY);
    void drawRect(double x, double y, double width, double height);
    // Corners are quarter ellipses of ellipseWidth × ellipseHeight (ellipseHeight < 0: same
    // as ellipseWidth).
    void drawRoundRect(double x, double y, double width, double height, double ellipseWidth,
                       double ellipseHeight = -1.0);
    void drawEllipse(double x, double y, double width, double height);
    void drawCircle(double x, double y, double radius);

    // The gradient matrix that spans the box (tx, ty, width, height), rotated by rotation
    // radians about the box's centre.
    static QTransform createGradientBox(double width, double height, double rotation = 0.0,
                                        double tx = 0.0, double ty = 0.0);

    // Bounds of everything drawn so far, strokes included, in the shape's coordinates.
    QRectF bounds() const { return m_bounds; }
    bool isEmpty() const { return m_commands.empty(); }

    // The recorded list, read by the rasteriser.
    enum class Op : std::uint8_t {
        MoveTo,
        LineTo,
        CurveTo,
        LineStyle,
        NoLineStyle,
        BeginFill,
        EndFill,
    };
    // One command as it reads back.
    struct Command {
        Op op;
        double a = 0, b = 0, c = 0, d = 0; // points, or thickness/colour/alpha for styles
        int fillIndex = -1;                // BeginFill: index into fills()
    };
    // The commands as kept: a stroke of millions of points is mostly moves and lines, so each
    // command keeps its kind and two numbers (20 bytes), and the few with more (a curve's
    // anchor, a style's alpha, a fill's index) keep the rest apart. Read by index or iterated;
    // a command reads back as a Command value.
    class CommandList final {
    public:
        class const_iterator {
        public:
            using iterator_category = std::random_access_iterator_tag;
            using value_type = Command;
            using difference_type = std::ptrdiff_t;
            using reference = Command;
            struct pointer {
                Command command;
                const Command* operator->() const { return &command; }
            };

            const_iterator() = default;
            const_iterator(const CommandList* list, std::size_t at) : m_list(list), m_at(at) {}
            Command operator*() const { return (*m_list)[m_at]; }
            pointer operator->() const { return {(*m_list)[m_at]}; }
            Command operator[](difference_type n) const { return *(*this + n); }
            const_iterator& operator++() { return ++m_at, *this; }
            const_iterator operator++(int) { return {m_list, m_at++}; }
            const_iterator& operator--() { return --m_at, *this; }
            const_iterator operator--(int) { return {m_list, m_at--}; }
            const_iterator& operator+=(difference_type n) { return m_at += n, *this; }
            const_iterator& operator-=(difference_type n) { return m_at -= n, *this; }
            friend const_iterator operator+(const_iterator i, difference_type n) { return i += n; }
            friend const_iterator operator+(difference_type n, const_iterator i) { return i += n; }
            friend const_iterator operator-(const_iterator i, difference_type n) { return i -= n; }
            friend difference_type operator-(const const_iterator& x, const const_iterator& y)
            {
                return static_cast<difference_type>(x.m_at) - static_cast<difference_type>(y.m_at);
            }
            friend bool operator==(const const_iterator& x, const const_iterator& y)
            {
                return x.m_at == y.m_at;
            }
            friend auto operator<=>(const const_iterator& x, const const_iterator& y)
            {
                return x.m_at <=> y.m_at;
            }

        private:
            const CommandList* m_list = nullptr;
            std::size_t m_at = 0;
        };

        std::size_t size() const { return m_heads.size(); }
        bool empty() const { return m_heads.empty(); }
        Command operator[](std::size_t index) const;
        Command back() const { return (*this)[size() - 1]; }
        const_iterator begin() const { return {this, 0}; }
        const_iterator end() const { return {this, size()}; }
        // Bytes held, capacity included (benchmarks).
        std::size_t byteSize() const;

    private:
        friend class Graphics;
        void push(const Command& command);
        void clear();

        // Per command: its Op in the low bits, above them where its further numbers start in
        // m_more (or a fill's index); and its first two numbers.
        std::vector<std::uint32_t> m_heads;
        std::vector<QPointF> m_pairs;
        std::vector<double> m_more;
    };
    struct Fill {
        bool gradient = false;
        QColor color;
        GradientType type = GradientType::Linear;
        std::vector<QColor> colors; // alpha included
        std::vector<double> ratios; // 0 … 1
        QTransform matrix;
    };
    const CommandList& commands() const { return m_commands; }
    const std::vector<Fill>& fills() const { return m_fills; }
    // Bumped by clear(), so that a cached raster knows to start again.
    std::uint64_t generation() const { return m_generation; }

private:
    void push(const Command& command);
    void segmentTo(const QPointF& to, const QRectF& extent);
    double strokeMargin() const;

    Shape& m_owner;
    CommandList m_commands;
    std::vector<Fill> m_fills;
    std::uint64_t m_generation = 0;
    QRectF m_bounds;
    QPointF m_pen;
    QPointF m_figureStart;
    QPointF m_fillStart;
    bool m_hasLine = false;
    double m_lineWidth = 0.0;
    bool m_fillOpen = false;
};

} // namespace platform::display
