/*
 * Builds the HDR panel from its generated form and has the options work out their lost features
 * once; no slot here writes to the options afterwards.
 */
#include "document/fileformat/formats/panels/SaveOptionsHDR.h"

#include "document/fileformat/formats/hdr/FileFormatHDR.h"

#include "ui_SaveOptionsHDR.h"

namespace Nuvel {
namespace Document {
namespace FileFormat {

SaveOptionsHDR::SaveOptionsHDR(FileSaveOptionsHDR* options)
    : QWidget(nullptr), m_options(options), m_ui(std::make_unique<Ui_SaveOptionsHDRClass>())
{
    m_ui->setupUi(this);
    m_options->OptionsToLostFeatures();
}

SaveOptionsHDR::~SaveOptionsHDR() = default;

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
