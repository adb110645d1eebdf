// What a report turns into: its laid-out pages, a preview, a print or a PDF.
// The report model itself (Relatorio.cpp) knows nothing of these.
#include "platform/report/Diagramador.h"
#include "platform/report/PintorRelatorio.h"
#include "platform/report/Relatorio.h"
#include "platform/report/TelaVisualizacao.h"

#include <QDir>
#include <QFileInfo>

namespace vivez {

namespace {
// Process-wide preview destination shared by every Relatorio: while the folder is non-empty,
// visualiza writes a PDF there instead of opening the preview dialog.
QString g_destinoPasta;
AvisoDocumento g_destinoAviso;
// Never reset, so file numbers keep rising across reports and across changes of folder: 001, 002,
// and so on.
int g_destinoSequencia = 0;
} // namespace

// Lays the report out from the left margin over the width between the side margins; preview, print
// and PDF export each lay it out again through here.
Documento Relatorio::prepara()
{
    Diagramador d(*this, margens.esquerda, larguraUtil());
    return d.paginado();
}

void Relatorio::visualiza(QWidget* pai)
{
    Documento doc = prepara();
    if (!g_destinoPasta.isEmpty()) {
        QDir().mkpath(g_destinoPasta);
        QString base = nome;
        for (QChar& c : base)
            if (!c.isLetterOrNumber() && c != '_' && c != '-')
                c = '_';
        if (base.isEmpty())
            base = QStringLiteral("relatorio");
        QString arquivo;
        // Skips names already taken. For example, with the sequence at 0 and nome "Anexo IV/2",
        // base becomes "Anexo_IV_2" and the first try is "001_Anexo_IV_2.pdf"; if that exists, the
        // next try is "002_Anexo_IV_2.pdf".
        do {
            arquivo = QDir(g_destinoPasta)
                          .filePath(QStringLiteral("%1_%2.pdf").arg(++g_destinoSequencia, 3, 10, QChar('0')).arg(base));
        } while (QFileInfo::exists(arquivo));
        QString erro;
        if (!ExportaPdf(doc, arquivo, &erro))
            qWarning("Visualização não gravada em %s: %s", qPrintable(arquivo), qPrintable(erro));
        // Runs even when the export failed, with the path that was attempted.
        if (g_destinoAviso)
            g_destinoAviso(arquivo, doc);
        return;
    }
    TelaVisualizacao tela(std::move(doc), pai);
    tela.setWindowState(tela.windowState() | Qt::WindowMaximized);
    tela.exec();
}

bool Relatorio::imprime(QPrinter& impressora)
{
    return ImprimeDocumento(prepara(), impressora);
}

bool Relatorio::exportaPdf(const QString& arquivo)
{
    return ExportaPdf(prepara(), arquivo);
}

void Relatorio::defineDestinoVisualizacao(const QString& pasta, AvisoVisualizacao aviso)
{
    AvisoDocumento comDocumento;
    // An empty path-only callback is left empty, so visualiza then calls nothing.
    if (aviso)
        comDocumento = [aviso = std::move(aviso)](const QString& arquivo, const Documento&) { aviso(arquivo); };
    defineDestinoVisualizacao(pasta, std::move(comDocumento));
}

void Relatorio::defineDestinoVisualizacao(const QString& pasta, AvisoDocumento aviso)
{
    g_destinoPasta = pasta;
    g_destinoAviso = std::move(aviso);
}

QString Relatorio::destinoVisualizacao()
{
    return g_destinoPasta;
}

} // namespace vivez
