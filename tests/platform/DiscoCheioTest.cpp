// Every file writer on a disk that fills up while it writes: the write is
// refused, the user's message names the file and the cause, and the file
// keeps the bytes it had before.
//
// The full disk is a file-size limit on the test process; a disk that fails
// the final sync is the test's own fsync failing.
#include "common/ChamadasSistema.h"
#include "common/LimiteTamanhoArquivo.h"
#include "platform/ArquivoIni.h"
#include "platform/DataPacket.h"
#include "platform/Planilha.h"
#include "platform/TextoAnsi.h"
#include "platform/report/Documento.h"
#include "platform/report/PintorRelatorio.h"
#include "common/ValoresLegiveis.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>
#include <functional>

using namespace vivez;

namespace {

QByteArray conteudo(const QString& caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<ausente>");
}

Documento documentoGrande()
{
    Documento d;
    d.nome = QStringLiteral("teste");
    d.tamanhoPapel = QSizeF(210, 297);
    for (int p = 0; p < 3; ++p) {
        PaginaDoc pagina;
        for (int i = 0; i < 60; ++i) {
            ItemColocado item;
            item.area = QRectF(10, 10 + i * 4, 190, 4);
            item.texto = QStringLiteral("Linha %1 da página %2 com um texto bem comprido").arg(i).arg(p);
            item.componente = QStringLiteral("txt");
            pagina.itens.push_back(item);
        }
        d.paginas.push_back(std::move(pagina));
    }
    return d;
}

// A writer of the program: writes `caminho` and returns the error shown to
// the user (empty when it reports success).
struct Gravador {
    const char* nome;
    const char* arquivo;
    std::function<QString(const QString& caminho)> grava;
};

// Every writer of the program, each with enough to write that a file-size
// limit of 1 KiB stops it.
std::vector<Gravador> gravadores()
{
    const QString longo = QString(3000, QLatin1Char('x'));
    return {
        {"INI file", "TCEPEPARAM.ini",
         [longo](const QString& c) {
             ArquivoIni ini(c);
             return ini.escreveTexto(QStringLiteral("VIVEZ"), QStringLiteral("CAMINHO"), longo) ? QString() : ini.erro();
         }},
        {"XML data packet", "TCEPELICITPROCESSO.XML",
         [longo](const QString& c) {
             QByteArray xml = "<?xml version=\"1.0\" standalone=\"yes\"?><DATAPACKET Version=\"2.0\"><METADATA><FIELDS>"
                              "<FIELD attrname=\"NOME\" fieldtype=\"string\" WIDTH=\"4000\"/></FIELDS><PARAMS/></METADATA>"
                              "<ROWDATA>";
             for (int i = 0; i < 20; ++i)
                 xml += "<ROW NOME=\"" + longo.toLatin1() + "\"/>";
             xml += "</ROWDATA></DATAPACKET>";
             try {
                 DataPacket::fromXml(xml).saveToFile(c, DataPacketFormat::XML);
             } catch (const Excecao& e) {
                 return e.texto();
             }
             return QString();
         }},
        {"report exported as PDF", "relatorio.pdf",
         [](const QString& c) {
             QString erro;
             return ExportaPdf(documentoGrande(), c, &erro) ? QString() : erro;
         }},
        {"report exported as text", "relatorio.csv",
         [](const QString& c) {
             QString erro;
             return ExportaTexto(documentoGrande(), c, &erro) ? QString() : erro;
         }},
        {"workbook", "anexo.xlsx",
         [longo](const QString& c) {
             try {
                 Planilha p(c);
                 for (int l = 1; l <= 200; ++l)
                     p.texto(l, 1, longo + QString::number(l));
                 p.salva();
             } catch (const Excecao& e) {
                 return e.texto();
             }
             return QString();
         }},
        {"court text file", "000123032013Empenhos.txt",
         [longo](const QString& c) {
             ArquivoTextoAnsi arq(c, ArquivoTextoAnsi::Gravacao::Inteira);
             for (int i = 0; i < 100; ++i)
                 arq.escreveLinha(longo);
             return arq.fecha() ? QString() : arq.erro();
         }},
    };
}

// Fills `caminho` with the bytes of an earlier save.
QByteArray gravaAnterior(const QString& caminho)
{
    const QByteArray anterior = "conteúdo gravado antes, que deve ficar\r\n";
    QFile f(caminho);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(anterior);
    return anterior;
}

// Runs every writer over a file of earlier bytes through `gravaFalhando`,
// which writes while the disk fails and returns the writer's message: it must
// name the file and `causa`, the earlier bytes must stay and nothing of the
// failed write may be left beside them. Once the failure is gone the same
// writer must succeed.
void confereFalhas(const std::function<QString(const Gravador&, const QString& caminho)>& gravaFalhando,
                   const QString& causa)
{
    for (const Gravador& g : gravadores()) {
        SCOPED_TRACE(g.nome);
        QTemporaryDir dir;
        const QString caminho = dir.filePath(QString::fromLatin1(g.arquivo));
        const QByteArray anterior = gravaAnterior(caminho);
        const QString erro = gravaFalhando(g, caminho);
        EXPECT_TRUE(erro.startsWith(QStringLiteral("Não foi possível gravar ")) && erro.contains(caminho)
                    && erro.contains(causa))
            << erro.toStdString();
        EXPECT_EQ(anterior, conteudo(caminho));
        EXPECT_EQ(QStringList{QString::fromLatin1(g.arquivo)},
                  QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::Dirs | QDir::NoDotAndDotDot));

        EXPECT_EQ(QString(), g.grava(caminho));
        EXPECT_NE(anterior, conteudo(caminho));
    }
}

} // namespace

TEST(DiscoCheio, EveryWriterReportsTheFileAndTheCauseAndKeepsThePreviousBytes)
{
    confereFalhas(
        [](const Gravador& g, const QString& caminho) {
            teste::LimiteTamanhoArquivo cheio(1024);
            EXPECT_TRUE(cheio.ok());
            return g.grava(caminho);
        },
        QStringLiteral("o arquivo passou do tamanho que o sistema permite"));
}

// A disk that takes the bytes but fails to keep them (a network share, a disk
// that fills up late) says so only when the file is forced to it.
TEST(DiscoCheio, EveryWriterReportsASyncTheDiskRefuses)
{
    confereFalhas(
        [](const Gravador& g, const QString& caminho) {
            teste::FalhaSistema falha([](const teste::ChamadaSistema& c) { return c.nome == "fsync" ? EIO : 0; });
            return g.grava(caminho);
        },
        QStringLiteral("erro de leitura ou gravação no disco"));
}

TEST(DiscoCheio, CausesInPlainPortuguese)
{
    EXPECT_EQ(QStringLiteral("não há espaço livre no disco"), MotivoErroArquivo(ENOSPC));
    EXPECT_EQ(QStringLiteral("não há permissão para gravar nesse local"), MotivoErroArquivo(EACCES));
    EXPECT_EQ(QStringLiteral("o disco só permite leitura"), MotivoErroArquivo(EROFS));
    EXPECT_EQ(QStringLiteral("outra causa"), MotivoErroArquivo(0, QStringLiteral("outra causa")));
}
