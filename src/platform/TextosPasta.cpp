/*
 * Builds the Portuguese messages a run shows about the target folder it writes into, each from a
 * fixed template filled with QString::arg. Lists of files are joined into the sentence, and
 * umOuVarios makes each verb, article and pronoun singular or plural from the list's size. The
 * functions keep no state and share nothing but that helper, so they can be called in any order.
 */
#include "platform/TextosPasta.h"

#include <sys/stat.h>

namespace vivez {

namespace {

// The singular text is used only when n is exactly 1, so zero files take the plural. Both texts
// are read as UTF-8 because they hold accented letters such as "é".
QString umOuVarios(qsizetype n, const char* um, const char* varios)
{
    return QString::fromUtf8(n == 1 ? um : varios);
}

} // namespace

QString TextoNaoVoltou(const QString& destino, const QStringList& falhas, const QString& anteriores)
{
    // Each entry of falhas is joined with "; ", so {"a.txt: x", "b.txt: y"} shows as "(a.txt: x;
    // b.txt: y)".
    QString texto = QStringLiteral("A pasta %1 não pôde voltar a ser como era (%2).").arg(destino, falhas.join(QStringLiteral("; ")));
    // The sentence about where the earlier files wait is added only when anteriores names a
    // folder.
    if (!anteriores.isEmpty())
        texto += QStringLiteral(" Os arquivos que estavam nela e não voltaram estão guardados em %1.").arg(anteriores);
    return texto + QStringLiteral(" Corrija o que impediu cada arquivo de voltar e gere os arquivos de novo: a próxima "
                                  "geração para esta pasta tentará de novo.");
}

QString TextoNaoDesfez(const QString& diario, const QString& naoVoltou, const QStringList& nomes)
{
    QString texto = QStringLiteral("Não foi possível desfazer o que uma geração interrompida deixou em %1: %2").arg(diario, naoVoltou);
    // With no names, the text is only the first sentence. With two names, a and b, the sentence
    // reads "Os arquivos a, b são daquela geração ou estão fora do lugar."
    if (!nomes.isEmpty())
        texto += QStringLiteral(" %1 %2 %3 daquela geração ou %4 fora do lugar.")
                     .arg(umOuVarios(nomes.size(), "O arquivo", "Os arquivos"), nomes.join(QStringLiteral(", ")),
                          umOuVarios(nomes.size(), "é", "são"), umOuVarios(nomes.size(), "está", "estão"));
    return texto;
}

QString TextoGuardados(const QString& destino, const QStringList& nomes, const QStringList& copias)
{
    // Every singular or plural choice follows the count of nomes. copias is joined with ", " on
    // its own, whatever its size.
    const qsizetype n = nomes.size();
    return QStringLiteral("Na pasta %1, %2 %3 depois de uma geração interrompida e %4 como %5; %6 no lugar %7 antes "
                          "daquela geração %8 em %9.")
        .arg(destino, nomes.join(QStringLiteral(", ")), umOuVarios(n, "foi alterado", "foram alterados"),
             umOuVarios(n, "ficou", "ficaram"), umOuVarios(n, "está", "estão"),
             umOuVarios(n, "o arquivo que estava", "os arquivos que estavam"), umOuVarios(n, "dele", "deles"),
             umOuVarios(n, "foi guardado", "foram guardados"), copias.join(QStringLiteral(", ")));
}

QString TextoAlteradosGuardados(const QString& destino, const QStringList& nomes, const QStringList& copias)
{
    const qsizetype n = nomes.size();
    // The last argument, "o" or "os", is the pronoun placed before "substituísse".
    return QStringLiteral("Na pasta %1, %2 (%3 depois de uma geração interrompida) %4 em %5 antes que esta geração %6 "
                          "substituísse.")
        .arg(destino, nomes.join(QStringLiteral(", ")), umOuVarios(n, "alterado", "alterados"),
             umOuVarios(n, "foi guardado", "foram guardados"), copias.join(QStringLiteral(", ")), umOuVarios(n, "o", "os"));
}

QString TextoAlteradoNaoGuardado(const QString& arquivo, const QString& motivo)
{
    return QStringLiteral("Não foi possível guardar uma cópia de %1, alterado depois de uma geração interrompida, antes "
                          "de substituí-lo: %2. Nenhum arquivo desta geração foi gravado.")
        .arg(arquivo, motivo);
}

QString TextoListaNaoConfere(const QString& diario)
{
    return QStringLiteral("A pasta %1 guarda uma lista de arquivos movidos que não confere com o que esta geração "
                          "escreve, e nada do que ela diz foi feito: veja o que a pasta guarda antes de removê-la.")
        .arg(diario);
}

QString TextoDiarioDeOutro(const QString& diario, const QString& dono, const QString& destino, bool doUsuario, bool lido)
{
    // The closing clause depends only on lido and is built once for both branches below.
    const QString naoGrava =
        lido ? QStringLiteral("esta geração não grava na pasta %1 nenhum arquivo que aquela geração tenha movido.").arg(destino)
             : QStringLiteral("esta geração não pode ler a lista do que aquela geração moveu, e por isso não grava nenhum "
                              "arquivo na pasta %1.")
                   .arg(destino);
    // doUsuario takes precedence over dono, and this branch does not use dono. Here naoGrava
    // follows "; ", so it stays lowercase.
    if (doUsuario)
        return QStringLiteral("A pasta %1, deixada por uma geração interrompida, pode ter sido alterada por outros "
                              "usuários, e esta geração não segue o que ela diz: a pasta %2 pode guardar parte dos "
                              "arquivos daquela geração no lugar dos que estavam nela. Veja o que ela guarda antes de "
                              "removê-la; %3")
            .arg(diario, destino, naoGrava);
    // Here naoGrava opens a new sentence, so only its first letter is raised: "esta geração…"
    // becomes "Esta geração…".
    return QStringLiteral("A pasta %1 foi deixada por uma geração interrompida do usuário %2: a pasta %3 pode guardar "
                          "parte dos arquivos daquela geração no lugar dos que estavam nela, e só uma geração do usuário "
                          "%2 para esta pasta pode pô-los de volta. %4")
        .arg(diario, dono, destino, naoGrava.left(1).toUpper() + naoGrava.mid(1));
}

QString TextoNaoArquivo(mode_t modo)
{
    // A mode of 0, or any kind other than a folder or a link, falls through to the generic text.
    if (S_ISDIR(modo))
        return QStringLiteral("existe uma pasta com esse nome");
    if (S_ISLNK(modo))
        return QStringLiteral("existe um atalho com esse nome");
    return QStringLiteral("existe com esse nome algo que não é um arquivo comum");
}

QString TextoPastaOcupada(const QString& destino)
{
    return QStringLiteral("A pasta %1 está sendo gravada agora por outra geração dos arquivos: aguarde o fim dela e gere "
                          "os arquivos de novo.")
        .arg(destino);
}

// Same order of checks as TextoNaoArquivo, but the phrase is meant to fill the parentheses of
// TextoNaoEhTrava. A mode of 0 gives "não é um arquivo comum".
QString TextoOQueE(mode_t modo)
{
    if (S_ISDIR(modo))
        return QStringLiteral("é uma pasta");
    if (S_ISLNK(modo))
        return QStringLiteral("é um atalho");
    return QStringLiteral("não é um arquivo comum");
}

QString TextoNaoEhTrava(const QString& destino, const QString& trava, const QString& oQueE)
{
    return QStringLiteral("Não foi possível gravar na pasta %1: %2 não é a trava deste programa (%3). Remova-o ou dê "
                          "outro nome a ele e gere os arquivos de novo.")
        .arg(destino, trava, oQueE);
}

QString TextoSemTravas(const QString& destino)
{
    return QStringLiteral("Não foi possível gravar na pasta %1: o disco dela não permite travar um arquivo, e sem a trava "
                          "outra geração poderia gravar nela ao mesmo tempo. Escolha uma pasta de outro disco.")
        .arg(destino);
}

} // namespace vivez
