// Table III through the driver when its list holds a text not written as the
// program writes it: the list is refused with the file's name and the
// reason, nothing of it is printed and nothing is written over it. And what
// is typed into its grid that the list cannot keep is refused, never saved cut.
#include "common/NomeCaso.h"
#include "common/RodaPrograma.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using vivez::teste::criaDemo;
using vivez::teste::rodaRoteiro;
using vivez::teste::separa;

// A list of one process with the row attributes `linha` (values of its
// columns past PROCESSO), under the columns the program writes.
QByteArray listaComUmProcesso(const QByteArray& linha, const QByteArray& larguraModalidade = "256")
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>  <DATAPACKET Version=\"2.0\"><METADATA>"
           "<FIELDS><FIELD attrname=\"PROCESSO\" fieldtype=\"string\" SUBTYPE=\"FixedChar\" WIDTH=\"256\"/>"
           "<FIELD attrname=\"MODALIDADE\" fieldtype=\"string\" SUBTYPE=\"FixedChar\" WIDTH=\"" + larguraModalidade + "\"/>"
           "<FIELD attrname=\"PARTICIPANTES\" fieldtype=\"bin.hex\" SUBTYPE=\"Text\"/>"
           "<FIELD attrname=\"VENCEDORA\" fieldtype=\"bin.hex\" SUBTYPE=\"Text\"/>"
           "<FIELD attrname=\"INICIAL\" fieldtype=\"r8\" SUBTYPE=\"Money\"/>"
           "<FIELD attrname=\"ADITIVOS\" fieldtype=\"r8\" SUBTYPE=\"Money\"/></FIELDS><PARAMS/></METADATA>"
           "<ROWDATA><ROW PROCESSO=\"001/2013\" " + linha + "/></ROWDATA></DATAPACKET>";
}

struct ListaIlegivel {
    const char* nome;
    QByteArray linha;    // the row's attributes past PROCESSO
    const char* motivo;  // what the message says after the file's name
    QByteArray larguraModalidade = "256";  // the WIDTH the list declares for MODALIDADE
};

// A demo program folder whose Table III list is written by the test.
class DriverTabelaIII : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(criaDemo(demo), 0); }

    void escreveLista(const QByteArray& bytes)
    {
        QFile f(lista);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QByteArray listaNoDisco() const
    {
        QFile f(lista);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QTemporaryDir dir;
    const QString demo = dir.path() + QStringLiteral("/demo");
    const QString lista = demo + QStringLiteral("/ARQ2013/TCEPELICITPROCESSO.XML");
    int codigo = -1;
};

class DriverTabelaIIIIlegivel : public DriverTabelaIII, public ::testing::WithParamInterface<ListaIlegivel> {};

TEST_P(DriverTabelaIIIIlegivel, IsRefusedAndNothingIsPrintedNorWrittenOverIt)
{
    const QByteArray bytes = listaComUmProcesso(GetParam().linha, GetParam().larguraModalidade);
    escreveLista(bytes);

    const QString previews = dir.path() + QStringLiteral("/previews");
    const QString passos = QStringLiteral("previews %1\n"
                                          "command REGIONAIS\n"
                                          "set cbMesRef 03 - Março\n"
                                          "item ListView3 TABELA III\n"
                                          "click BtnImprimir\n"
                                          "click btnOK\n"
                                          "click btncancelar\n")
                               .arg(previews);
    const QStringList linhas = rodaRoteiro(demo, passos, &codigo);
    EXPECT_EQ(codigo, 0) << linhas.join(QLatin1Char('\n')).toStdString();
    const auto [mensagens, vistas, outras] = separa(linhas);
    // Told when the screen opens and again when asked to print.
    const QString recusa = QStringLiteral("MSG VIV-EZ | O arquivo ") + lista
        + QStringLiteral(" não pôde ser lido e nada foi tirado dele.\\nLinha 1: ") + QString::fromUtf8(GetParam().motivo);
    EXPECT_EQ(mensagens, (QStringList{recusa, recusa})) << linhas.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(vistas.isEmpty());
    EXPECT_EQ(bytes, listaNoDisco());
}

INSTANTIATE_TEST_SUITE_P(
    Casos, DriverTabelaIIIIlegivel,
    ::testing::Values(
        // the participants of the process written in Windows-1252 ("AÇÃO")
        ListaIlegivel{"MemoNotInUtf8",
                      "PARTICIPANTES=\"" + QByteArray("CONSTRUTORA A\xC7\xC3O LTDA").toBase64() + "\"",
                      "O texto do campo PARTICIPANTES não está na codificação UTF-8 em que o programa o grava."},
        // a "Modalidade" longer than its column (a huge one made the print
        // pass measure it for minutes) never reaches the print
        ListaIlegivel{"TextLongerThanItsColumn", "MODALIDADE=\"" + QByteArray(2'000'000, 'C') + "\"",
                      "O texto do campo MODALIDADE tem 2000000 caracteres; o campo aceita no máximo 256."},
        // its WIDTH raised by hand: the list still holds no more than the screen's field
        ListaIlegivel{"WidthRaisedByHand", "MODALIDADE=\"" + QByteArray(300, 'C') + "\"",
                      "O texto do campo MODALIDADE tem 300 caracteres; o campo aceita no máximo 256.", "60000000"}),
    vivez::teste::nomePorTexto([](const ListaIlegivel& c) { return c.nome; }));

// Typed into the grid, a text too long for "Modalidade" or holding a control
// character is refused with its message; what the list saves is what was
// taken, never a cut or changed text.
TEST_F(DriverTabelaIII, ATextTypedThatTheListCannotKeepIsRefusedAndNotSaved)
{
    escreveLista(listaComUmProcesso("MODALIDADE=\"TOMADA DE PRE\xC3\x87OS\" INICIAL=\"100\""));

    const QString longo(10000, QLatin1Char('C'));
    const QStringList linhas = rodaRoteiro(demo,
                                           QStringLiteral("command REGIONAIS\n"
                                                          "set cbMesRef 03 - Março\n"
                                                          "item ListView3 TABELA III\n"
                                                          "cell DBGrid1 Modalidade da Lic. %1\n"
                                                          "cell DBGrid1 Modalidade da Lic. CONV\x01ITE\n"
                                                          "click btnOK\n"
                                                          "click btncancelar\n")
                                               .arg(longo),
                                           &codigo);
    EXPECT_EQ(codigo, 0) << linhas.join(QLatin1Char('\n')).toStdString();
    const auto [mensagens, vistas, outras] = separa(linhas);
    EXPECT_EQ(mensagens,
              (QStringList{QStringLiteral("MSG VIV-EZ | O texto do campo \"Modalidade da Lic.\" tem 10000 caracteres; o "
                                          "campo aceita no máximo 256."),
                           QStringLiteral("MSG Atenção | O campo \"Modalidade da Lic.\" contém um caractere que não pode "
                                          "ser gravado: código 1 (caractere de controle).\\nRetire-o e tente novamente."),
                           QStringLiteral("MSG VIV-EZ | Dados Salvos !")}))
        << linhas.join(QLatin1Char('\n')).toStdString();
    const QByteArray salvo = listaNoDisco();
    EXPECT_TRUE(salvo.contains("MODALIDADE=\"TOMADA DE PRE\xC3\x87OS\"")) << salvo.constData();
    EXPECT_FALSE(salvo.contains("CCCC"));
    EXPECT_FALSE(salvo.contains("CONV"));
}

} // namespace
