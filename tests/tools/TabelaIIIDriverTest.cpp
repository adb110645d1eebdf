// Table III through the driver when its list holds a text not written as the
// program writes it: the list is refused with the file's name and the
// reason, nothing of it is printed and nothing is written over it.
#include "common/RodaPrograma.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using vivez::teste::criaDemo;
using vivez::teste::rodaRoteiro;
using vivez::teste::separa;

TEST(DriverTabelaIII, AListWhoseMemoIsNotUtf8IsRefusedAndNothingIsPrinted)
{
    QTemporaryDir dir;
    const QString demo = dir.path() + QStringLiteral("/demo");
    int codigo = -1;
    ASSERT_EQ(criaDemo(demo), 0);
    // The participants of the process written in Windows-1252 ("AÇÃO").
    const QString lista = demo + QStringLiteral("/ARQ2013/TCEPELICITPROCESSO.XML");
    const QByteArray bytes =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>  <DATAPACKET Version=\"2.0\"><METADATA><FIELDS>"
        "<FIELD attrname=\"PROCESSO\" fieldtype=\"string\" SUBTYPE=\"FixedChar\" WIDTH=\"256\"/>"
        "<FIELD attrname=\"PARTICIPANTES\" fieldtype=\"bin.hex\" SUBTYPE=\"Text\"/>"
        "</FIELDS><PARAMS/></METADATA><ROWDATA><ROW PROCESSO=\"001/2013\" PARTICIPANTES=\""
        + QByteArray("CONSTRUTORA A\xC7\xC3O LTDA").toBase64() + "\"/></ROWDATA></DATAPACKET>";
    QFile f(lista);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    f.close();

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
        + QStringLiteral(" não pôde ser lido e nada foi tirado dele.\\nLinha 1: O texto do campo PARTICIPANTES não "
                         "está na codificação UTF-8 em que o programa o grava.");
    EXPECT_EQ(mensagens, (QStringList{recusa, recusa})) << linhas.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(vistas.isEmpty());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(bytes, f.readAll());
}

} // namespace
