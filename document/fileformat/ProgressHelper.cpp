/*
 * Each constructor opens an isolated scope on the progress object and each destructor closes it,
 * so the scope also ends when a cancellation thrown by a step unwinds the caller's stack.
 */
#include "document/fileformat/ProgressHelper.h"

#include "document/fileformat/BaseReadWrite.h"
#include "document/fileformat/FileFormatError.h"

namespace Nuvel {
namespace Document {
namespace FileFormat {

ProgressHelper::ProgressHelper(DataStorage::ProgressData* progress, int estimatedSteps) : m_progress(progress)
{
    if (m_progress) {
        m_progress->startIsolation();
        m_progress->setEstimate(estimatedSteps);
    }
}

ProgressHelper::~ProgressHelper()
{
    if (m_progress)
        m_progress->endIsolation();
}

void ProgressHelper::NextStep()
{
    if (!m_progress)
        return;
    if (m_progress->canceled())
        throw FileFormatError::canceled();
    m_progress->incStep();
}

ProgressEngine::ProgressEngine(BaseReadWrite* stream, DataStorage::ProgressData* progress)
    : m_stream(stream), m_progress(progress), m_size(stream ? stream->Size() : 0)
{
    m_progress->startIsolation();
    m_progress->setEstimate(100);
}

ProgressEngine::~ProgressEngine()
{
    m_progress->endIsolation();
}

void ProgressEngine::Next()
{
    if (m_progress->canceled())
        throw FileFormatError::canceled();
    if (m_size == 0)
        return;
    // The factor 100ull makes the product 64 bits wide; position 512 of 2048 gives 25.
    const unsigned percent = static_cast<unsigned>(m_stream->Position() * 100ull / m_size);
    // Only a new maximum is reported: after the stream moves back, nothing is added until it
    // passes the highest percentage reached before.
    if (percent > m_last) {
        m_progress->addStep(int(percent - m_last));
        m_last = percent;
    }
}

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
