#pragma once
// What the reader of grid text files keeps of a part of a file, and the sinks that take a part's
// lines: into a part to be put in later, or straight into the grid with pending events processed
// now and then. Used by the reader (gridtextparts.cpp) only.
#include "workbench/gridtext.h"

#include "platform/gridmodel.h"
#include "platform/stringgrid.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QString>

#include <utility>
#include <vector>

namespace workbench::gridread {

// One thing the file asks of the grid.
struct Step {
    int row = 0;
    int col = 0;       // a cell of a column beyond 63 (named is 0)
    quint64 named = 0; // the columns (below 64) whose lines this step holds
    QString texts;     // their texts one after the other (columns not named are empty)
    quint32 endsFrom = 0; // where each column's text ends: Part::ends[endsFrom ..], one per column
    quint32 endsCount = 0;
};

// What a part of the file asks of the grid, in file order.
struct Part {
    std::vector<Step> steps;             // rows and single cells
    std::vector<quint32> ends;
    std::vector<std::pair<int, int>> widths; // column and width (widths and cells do not touch)
    int firstRow = -1;                   // of the steps
    int lastRow = -1;
    bool rowsRising = true;              // every step a whole row below the one before
};

// Keeps what a part asks of the grid, to be put in later.
struct PartSink {
    Part& part;
    bool width(int col, int width)
    {
        part.widths.emplace_back(col, width);
        return true;
    }
    bool cell(int row, int col, QString text)
    {
        part.rowsRising = false;
        Step step;
        step.row = row;
        step.col = col;
        step.texts = std::move(text);
        part.steps.push_back(std::move(step));
        return true;
    }
    bool row(int row, quint64 named, QString texts, const quint32* ends, int count)
    {
        if (part.firstRow < 0)
            part.firstRow = row;
        else if (row <= part.lastRow)
            part.rowsRising = false;
        part.lastRow = row;
        Step step;
        step.row = row;
        step.named = named;
        step.texts = std::move(texts);
        step.endsFrom = quint32(part.ends.size());
        step.endsCount = quint32(count);
        part.ends.insert(part.ends.end(), ends, ends + count);
        part.steps.push_back(std::move(step));
        return true;
    }
};

// beginUpdate()/endUpdate() that survives the grid going away during processEvents().
class UpdateGuard {
public:
    explicit UpdateGuard(platform::StringGrid& grid) : m_grid(&grid) { grid.beginUpdate(); }
    ~UpdateGuard()
    {
        if (m_grid)
            m_grid->endUpdate();
    }
    bool alive() const { return !m_grid.isNull(); }

private:
    QPointer<platform::StringGrid> m_grid;
};

// Pending events, about every eventIntervalMs(); false when the grid went away meanwhile.
class EventPause {
public:
    explicit EventPause(const UpdateGuard& update) : m_update(update) { m_clock.start(); }
    bool due() const { return m_clock.elapsed() >= gridtext::eventIntervalMs(); }
    bool process()
    {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        m_clock.restart();
        return m_update.alive();
    }
    // One step of the read: every 64th looks at the clock.
    bool step()
    {
        if (++m_steps < 64)
            return true;
        m_steps = 0;
        return !due() || process();
    }

private:
    const UpdateGuard& m_update;
    QElapsedTimer m_clock;
    int m_steps = 0;
};

// Puts what the file asks straight into the grid, with pending events now and then. Its false:
// the grid went away meanwhile.
class GridSink {
public:
    GridSink(platform::StringGrid& grid, EventPause& pause) : m_grid(grid), m_model(grid.model()), m_pause(pause) {}

    bool width(int col, int width)
    {
        m_grid.setColWidth(col, m_grid.shownWidth(width));
        return checked();
    }
    bool cell(int row, int col, const QString& text)
    {
        m_model.setCell(col, row, text);
        return checked();
    }
    bool row(int row, quint64 named, QString texts, const quint32* ends, int count)
    {
        if (!m_model.rowHasTexts(row)) {
            m_model.setRowTexts(row, std::move(texts), ends, count);
        } else {
            quint32 begin = 0;
            for (int col = 0; col < count; ++col) {
                if (named & (quint64(1) << col))
                    m_model.setCell(col, row, QStringView(texts).sliced(begin, ends[col] - begin));
                begin = ends[col];
            }
        }
        return checked();
    }

private:
    bool checked() { return m_pause.step(); }

    platform::StringGrid& m_grid;
    platform::GridModel& m_model;
    EventPause& m_pause;
};

// One part's steps into the grid, in file order. False when the grid went away meanwhile.
inline bool applyPart(platform::StringGrid& grid, Part& part, EventPause& pause)
{
    GridSink sink(grid, pause);
    for (const auto& [col, width] : part.widths)
        if (!sink.width(col, width))
            return false;
    for (Step& step : part.steps) {
        const bool more = step.named == 0 ? sink.cell(step.row, step.col, step.texts)
                                          : sink.row(step.row, step.named, std::move(step.texts),
                                                     part.ends.data() + step.endsFrom, int(step.endsCount));
        if (!more)
            return false;
    }
    part = Part(); // given back part by part
    return true;
}

} // namespace workbench::gridread
