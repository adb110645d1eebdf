// Every file writer on a disk that fills up while it writes: the write is
// refused, the user's message names the file and the cause, and the file
// keeps the bytes it had before.
//
// The full disk is a file-size limit on the test process (with SIGXFSZ
// ignored, a write past the limit fails with EFBIG), which needs no
// privilege; the writers see the same failure as on a full disk.
#include "platform/ArquivoIni.h"
#include "platform/DataPacket.h"
#include "platform/Planilha.h"
#include "platform/TextoAnsi.h"
#include "platform/report/Documento.h"
#include "platform/report/PintorRelatorio.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <sys/resource.h>

using namespace vivez;

namespace {

// While alive, no file of the process may grow past `bytes`.
class LimiteTamanhoArquivo {
public:
    explicit LimiteTamanhoArquivo(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_antes);
        m_sinal = std::signal(SIGXFSZ, SIG_IGN);
        rlimit r = m_antes;
        r.rlim_cur = bytes;
        m_ok = setrlimit(RLIMIT_FSIZE, &r) == 0;
    }
    ~LimiteTamanhoArquivo()
    {
        setrlimit(RLIMIT_FSIZE, &m_antes);
        std::signal(SIGXFSZ, m_sinal);
    }
    bool ok() const { return m_ok; }

private:
    rlimit m_antes{};
    void (*m_sinal)(int) = nullptr;
    bool m_ok = false;
};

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

} // namespace

TEST(DiscoCheio, EveryWriterReportsTheFileAndTheCauseAndKeepsThePreviousBytes)
{
    const QString longo = QString(3000, QLatin1Char('x'));
    const Gravador gravadores[] = {
        {"INI file", "TCEPEPARAM.ini",
         [&](const QString& c) {
             ArquivoIni ini(c);
             return ini.escreveTexto(QStringLiteral("VIVEZ"), QStringLiteral("CAMINHO"), longo) ? QString() : ini.erro();
         }},
        {"XML data packet", "TCEPELICITPROCESSO.XML",
         [&](const QString& c) {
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
         [&](const QString& c) {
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
         [&](const QString& c) {
             ArquivoTextoAnsi arq(c, ArquivoTextoAnsi::Gravacao::Inteira);
             for (int i = 0; i < 100; ++i)
                 arq.escreveLinha(longo);
             return arq.fecha() ? QString() : arq.erro();
         }},
    };
    const QByteArray anterior = "conteúdo gravado antes, que deve ficar\r\n";
    for (const Gravador& g : gravadores) {
        SCOPED_TRACE(g.nome);
        QTemporaryDir dir;
        const QString caminho = dir.filePath(QString::fromLatin1(g.arquivo));
        {
            QFile f(caminho);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(anterior);
        }
        QString erro;
        {
            LimiteTamanhoArquivo cheio(1024);
            ASSERT_TRUE(cheio.ok());
            erro = g.grava(caminho);
        }
        EXPECT_TRUE(erro.startsWith(QStringLiteral("Não foi possível gravar ")) && erro.contains(caminho)
                    && erro.contains(QStringLiteral("o arquivo passou do tamanho que o sistema permite")))
            << erro.toStdString();
        EXPECT_EQ(anterior, conteudo(caminho));
        // Nothing of the failed write is left beside it.
        EXPECT_EQ(QStringList{QString::fromLatin1(g.arquivo)},
                  QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::Dirs | QDir::NoDotAndDotDot));

        // With room on the disk the same writer succeeds.
        EXPECT_EQ(QString(), g.grava(caminho));
        EXPECT_NE(anterior, conteudo(caminho));
    }
}

TEST(DiscoCheio, CausesInPlainPortuguese)
{
    EXPECT_EQ(QStringLiteral("não há espaço livre no disco"), MotivoErroArquivo(ENOSPC));
    EXPECT_EQ(QStringLiteral("não há permissão para gravar nesse local"), MotivoErroArquivo(EACCES));
    EXPECT_EQ(QStringLiteral("o disco só permite leitura"), MotivoErroArquivo(EROFS));
    EXPECT_EQ(QStringLiteral("outra causa"), MotivoErroArquivo(0, QStringLiteral("outra causa")));
}
