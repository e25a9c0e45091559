#include "memoryreport.h"
#include "heapcounter.h"

#include <sys/wait.h>
#include <unistd.h>

MemoryReport::MemoryReport()
    : m_out(stdout)
{
}

void MemoryReport::run(const QList<TreeShape> &shapes)
{
    using Kind = Contender::Kind;
    using BuildStyle = Contender::BuildStyle;
    m_out << "| built tree | size | bytes/node TreeModel | bytes/node QStandardItemModel | ratio "
             "| blocks/node kept | allocations/node made | peak RSS growth |\n"
          << "|---|---|--:|--:|--:|--:|--:|--:|\n";
    m_out.flush();
    for (BuildStyle style : {BuildStyle::Bulk, BuildStyle::OneByOne}) {
        for (const TreeShape &shape : shapes) {
            const Figures tree = measure(Kind::Tree, shape, style);
            const Figures standard = measure(Kind::Standard, shape, style);
            const auto pair = [](double a, double b, int precision) {
                return QStringLiteral("%1 / %2").arg(a, 0, 'f', precision).arg(b, 0, 'f', precision);
            };
            m_out << "| " << shape.name
                  << (style == BuildStyle::Bulk ? ", blocks + setters" : ", one node at a time")
                  << " | " << shape.size() << " | " << QString::number(tree.bytesPerNode, 'f', 0)
                  << " | " << QString::number(standard.bytesPerNode, 'f', 0) << " | "
                  << QString::number(tree.bytesPerNode / standard.bytesPerNode, 'f', 2) << " | "
                  << pair(tree.blocksPerNode, standard.blocksPerNode, 2) << " | "
                  << pair(tree.allocationsPerNode, standard.allocationsPerNode, 2) << " | "
                  << pair(tree.peakGrowthMiB, standard.peakGrowthMiB, 1) << " MiB |\n";
            m_out.flush();
        }
    }
    m_out << "\nPairs read TreeModel / QStandardItemModel. Bytes count each block's usable size "
             "and its chunk header.\n";
    m_out.flush();
}

MemoryReport::Figures MemoryReport::measure(Contender::Kind kind, const TreeShape &shape,
                                            Contender::BuildStyle style)
{
    int channel[2];
    if (pipe(channel) != 0)
        return {};
    const pid_t child = fork();
    if (child == 0) {
        close(channel[0]);
        const Figures figures = measureHere(kind, shape, style);
        const ssize_t written = write(channel[1], &figures, sizeof figures);
        _exit(written == sizeof figures ? 0 : 1);
    }
    close(channel[1]);
    Figures figures;
    if (read(channel[0], &figures, sizeof figures) != sizeof figures)
        figures = {};
    close(channel[0]);
    waitpid(child, nullptr, 0);
    return figures;
}

MemoryReport::Figures MemoryReport::measureHere(Contender::Kind kind, const TreeShape &shape,
                                                Contender::BuildStyle style)
{
    HeapCounter::setEnabled(true);
    std::unique_ptr<Contender> contender = Contender::make(kind);
    HeapCounter::resetPeak();
    const std::int64_t resident = HeapCounter::residentBytes();
    const HeapCounter::Snapshot before = HeapCounter::snapshot();
    const double nodes = double(contender->build(shape.fanOuts, style));
    const HeapCounter::Snapshot after = HeapCounter::snapshot();
    Figures figures;
    figures.bytesPerNode = (after.liveBytes - before.liveBytes) / nodes;
    figures.blocksPerNode = (after.liveBlocks - before.liveBlocks) / nodes;
    figures.allocationsPerNode = (after.allocations - before.allocations) / nodes;
    figures.peakGrowthMiB = (HeapCounter::peakResidentBytes() - resident) / (1024.0 * 1024.0);
    return figures;
}
