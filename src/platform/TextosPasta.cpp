#include "platform/TextosPasta.h"

namespace vivez {

namespace {

QString umOuVarios(qsizetype n, const char* um, const char* varios)
{
    return QString::fromUtf8(n == 1 ? um : varios);
}

QString hora(const QDateTime& quando)
{
    return quando.toString(QStringLiteral("HH:mm"));
}

} // namespace

QString TextoNaoVoltou(const QString& destino, const QStringList& falhas, const QString& anteriores)
{
    QString texto = QStringLiteral("A pasta %1 não pôde voltar a ser como era (%2).").arg(destino, falhas.join(QStringLiteral("; ")));
    if (!anteriores.isEmpty())
        texto += QStringLiteral(" Os arquivos que estavam nela e não voltaram estão guardados em %1.").arg(anteriores);
    return texto + QStringLiteral(" Corrija o que impediu cada arquivo de voltar e gere os arquivos de novo: a próxima "
                                  "geração para esta pasta tentará de novo.");
}

QString TextoNaoDesfez(const QString& diario, const QString& naoVoltou, const QStringList& nomes)
{
    QString texto = QStringLiteral("Não foi possível desfazer o que uma geração interrompida deixou em %1: %2").arg(diario, naoVoltou);
    if (!nomes.isEmpty())
        texto += QStringLiteral(" %1 %2 %3 daquela geração ou %4 fora do lugar.")
                     .arg(umOuVarios(nomes.size(), "O arquivo", "Os arquivos"), nomes.join(QStringLiteral(", ")),
                          umOuVarios(nomes.size(), "é", "são"), umOuVarios(nomes.size(), "está", "estão"));
    return texto;
}

QString TextoGuardados(const QString& destino, const QStringList& nomes, const QString& guardados)
{
    const qsizetype n = nomes.size();
    return QStringLiteral("Na pasta %1, %2 %3 depois de uma geração interrompida e %4 como %5; %6 no lugar %7 antes "
                          "daquela geração %8 em %9.")
        .arg(destino, nomes.join(QStringLiteral(", ")), umOuVarios(n, "foi alterado", "foram alterados"),
             umOuVarios(n, "ficou", "ficaram"), umOuVarios(n, "está", "estão"),
             umOuVarios(n, "o arquivo que estava", "os arquivos que estavam"), umOuVarios(n, "dele", "deles"),
             umOuVarios(n, "foi guardado", "foram guardados"), guardados);
}

QString TextoListaNaoConfere(const QString& diario)
{
    return QStringLiteral("A pasta %1 guarda uma lista de arquivos movidos que não confere com o que esta geração "
                          "escreve, e nada do que ela diz foi feito: veja o que a pasta guarda antes de removê-la.")
        .arg(diario);
}

QString TextoDiarioIlegivel(const QString& diario, const QString& dono, const QString& destino)
{
    return QStringLiteral("A pasta %1, deixada por uma geração dos arquivos do usuário %2, não pode ser lida por esta "
                          "geração: ela pode guardar arquivos que estavam na pasta %3 antes de uma geração interrompida, "
                          "que uma geração do usuário %2 para esta pasta porá de volta.")
        .arg(diario, dono, destino);
}

QString TextoPastaOcupada(const QString& destino, bool renovada, const QDateTime& livre, const QString& trava,
                          const QString& dono)
{
    if (renovada || !livre.isValid())
        return QStringLiteral("A pasta %1 está sendo gravada agora por outra geração dos arquivos: aguarde o fim dela e "
                              "gere os arquivos de novo.")
            .arg(destino);
    QString texto = QStringLiteral("A pasta %1 guarda parte dos arquivos de uma geração interrompida, que uma nova "
                                   "geração desfará a partir das %2.")
                        .arg(destino, hora(livre));
    if (!dono.isEmpty())
        texto += QStringLiteral(" A trava %1 daquela geração é do usuário %2 e esta geração não pode lê-la; se aquela "
                                "geração não está mais aberta em nenhum computador, o usuário %2 pode removê-la antes.")
                     .arg(trava, dono);
    return texto;
}

QString TextoTravaPerdida(const QString& destino, const QString& trava)
{
    return QStringLiteral("A trava %1 desta geração foi desfeita por outra geração enquanto os arquivos eram movidos para "
                          "a pasta %2: aquela geração põe de volta o que esta moveu. Aguarde o fim dela e gere os "
                          "arquivos de novo.")
        .arg(trava, destino);
}

} // namespace vivez
